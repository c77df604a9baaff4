/*
 * Stacks registered pictures onto one image and saves it as a PNG. Composer looks a picture up by
 * path, renders it on first use, keeps the surface for later uses and paints it centred on a
 * point. WritePreview calls it from back to front, since a later picture simply covers an earlier
 * one. A missing path only turns the result false; the remaining pictures are still placed and the
 * PNG is still written.
 */
#include "Preview.h"

#include <cmath>
#include <map>

#include "ArtCommon.h"

namespace assetgen {

namespace {

// Borrows the registry and the cairo context, and owns the cached surfaces. The destructor touches
// only the cache, which matters because WritePreview destroys the context before this object goes
// out of scope.
class Composer {
public:
    Composer(const AssetRegistry& reg, cairo_t* cr) : mReg(reg), mCr(cr) {}
    ~Composer() {
        for (auto& [k, s] : mCache) cairo_surface_destroy(s);
    }

    // Draws a picture centred at (x, y) in screen pixels, scaled and turned (degrees).
    bool Put(const std::string& path, double x, double y, double scale = 1.0, double angleDeg = 0, double alpha = 1) {
        cairo_surface_t* s = Get(path);
        // An unregistered path draws nothing and reports false, which the caller folds into its
        // result.
        if (!s) return false;
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_save(mCr);
        // Cairo applies these in reverse to the picture: it is scaled, then turned about its own
        // centre, then moved to (x, y). Positive angles turn clockwise because y points down.
        cairo_translate(mCr, x, y);
        cairo_rotate(mCr, angleDeg * kPi / 180);
        cairo_scale(mCr, scale, scale);
        cairo_set_source_surface(mCr, s, -w / 2, -h / 2);
        cairo_paint_with_alpha(mCr, alpha);
        cairo_restore(mCr);
        return true;
    }

private:
    cairo_surface_t* Get(const std::string& path) {
        auto it = mCache.find(path);
        if (it != mCache.end()) return it->second;
        const AssetDef* def = mReg.Find(path);
        if (!def) return nullptr;
        cairo_surface_t* s = AssetRegistry::Render(*def);
        mCache[path] = s;
        return s;
    }

    const AssetRegistry& mReg;
    cairo_t* mCr;
    std::map<std::string, cairo_surface_t*> mCache;
};

}  // namespace

bool WritePreview(const AssetRegistry& reg, const std::string& file) {
    constexpr int W = 640, H = 960;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(out);
    Composer c(reg, cr);
    bool ok = c.Put("Backgrounds/Reef", W / 2.0, H / 2.0);

    // Field: the centre at world (0, 0.5); slots on the hexagonal lattice, D = one ball texture.
    const double cx = W / 2.0, cy = H / 2.0 - 50, D = kBallPx;
    const double turn = 12;  // the cluster has turned a little
    Rng rng("preview");
    auto slot = [&](int L, int P, int I, double& x, double& y) {
        auto corner = [&](int p, double& px, double& py) {
            const double a = (90.0 - 60.0 * p - turn) * kPi / 180.0;
            px = D * (L + 2) * std::cos(a);
            py = D * (L + 2) * std::sin(a);
        };
        double ax, ay, bx, by;
        corner(P, ax, ay);
        corner((P + 1) % 6, bx, by);
        const double t = static_cast<double>(I) / (L + 2);
        x = cx + ax + (bx - ax) * t;
        y = cy - (ay + (by - ay) * t);
    };
    const char* colours[] = {"Red", "Blue", "Green", "Yellow", "Purple", "Orange"};
    for (int L = 0; L < 5; ++L)
        for (int P = 0; P < 6; ++P)
            for (int I = 0; I <= L + 1; ++I) {
                // Rings 0 to 2 stay full and draw no random number here; ring 3 loses about 35% of
                // its slots and ring 4 about 55%.
                if (L >= 3 && rng.Uniform() < 0.35 + 0.2 * (L - 3)) continue;
                double x, y;
                slot(L, P, I, x, y);
                const double r = rng.Uniform();
                // For P = 5, L = 2, I = 0 the index is (5 + 1 + 1) % 6 = 1, so Blue.
                const std::string col = colours[(P + L / 2 + (I % 3 == 0 ? 1 : 0)) % 6];
                if (r < 0.04) ok &= c.Put("Balls/Stone", x, y);
                else if (r < 0.06) ok &= c.Put("Balls/Bomb", x, y);
                else if (r < 0.1) {
                    ok &= c.Put("Balls/" + col, x, y);
                    ok &= c.Put("Balls/Ice", x, y);
                } else if (r < 0.12) {
                    ok &= c.Put("Balls/" + col, x, y);
                    ok &= c.Put("Balls/IcyBomb", x, y, 1, 17);
                } else if (r < 0.14) ok &= c.Put("Balls/Split_" + col + "_3", x, y);
                else if (r < 0.16) ok &= c.Put("Balls/Changing_" + col + "_4", x, y);
                else ok &= c.Put("Balls/" + col, x, y);
            }
    ok &= c.Put("Center/Center", cx, cy, 1, turn);
    const double fishPos[][2] = {{-22, -14}, {18, -16}, {-2, 18}};
    // Painted between the centre and its glass, so that the glass covers the fish.
    for (int i = 0; i < 3; ++i)
        ok &= c.Put(i == 2 ? "Fish/CenterFish_Waiting" : "Fish/CenterFish_Idle_1", cx + fishPos[i][0], cy + fishPos[i][1], 0.36);
    ok &= c.Put("Center/CenterGlass", cx, cy, 1, turn);

    // Upper panel with the score bar and its marks.
    ok &= c.Put("UI/TopPanel", W / 2.0, 65);
    ok &= c.Put("ScoreBar/Back", W / 2.0 + 20, 60);
    cairo_save(cr);
    // The bar spans x = 140 to 540; the clip shows its first 180 px, a 45% fill.
    cairo_rectangle(cr, W / 2.0 + 20 - 200, 40, 400 * 0.45, 40);
    cairo_clip(cr);
    ok &= c.Put("ScoreBar/Fill", W / 2.0 + 20, 60);
    cairo_restore(cr);
    ok &= c.Put("ScoreBar/Frame", W / 2.0 + 20, 60);
    ok &= c.Put("ScoreBar/FishFree_0", W / 2.0 + 20 - 200 + 400 * 0.2, 60, 0.8);
    ok &= c.Put("ScoreBar/FishFree_1", W / 2.0 + 20 - 200 + 400 * 0.5, 60, 0.8);
    ok &= c.Put("ScoreBar/FishCaged_2", W / 2.0 + 20 - 200 + 400 * 0.8, 60, 0.8);
    ok &= c.Put("UI/Btn_Menu", 48, 60, 0.7);

    // Lower panel: launcher, aim dots, queue, items.
    ok &= c.Put("UI/DownPanel", W / 2.0, H - 95);
    const double lx = W / 2.0, ly = H - 110;
    const double aim = 16;
    for (int i = 1; i < 18; ++i) {
        const double d = i * 26.0;
        // The angle is measured clockwise from straight up, as for the launcher's rotation, so the
        // dots line up with it.
        ok &= c.Put("Shooter/AimDot", lx + d * std::sin(aim * kPi / 180), ly - d * std::cos(aim * kPi / 180), 0.8, 0, 1 - i * 0.03);
    }
    ok &= c.Put("Shooter/Launcher", lx, ly, 1, aim);
    ok &= c.Put("Balls/Blue", lx, ly);
    ok &= c.Put("Shooter/QueueTray", W - 130, H - 52, 0.62);
    const char* queue[] = {"Red", "Green", "Yellow", "Blue"};
    for (int i = 0; i < 4; ++i) ok &= c.Put("Balls/" + std::string(queue[i]), W - 180 + i * 34, H - 52, 0.8 - 0.05 * i);
    ok &= c.Put("UI/ItemBtnBg", 70, H - 60, 0.85);
    ok &= c.Put("Items/Spin_Small", 70, H - 60, 1.0);
    ok &= c.Put("UI/ItemBtnBg", 170, H - 60, 0.85);
    ok &= c.Put("Items/Laser_Small", 170, H - 60, 1.0);
    ok &= c.Put("UI/CountBadge", 100, H - 88, 0.7);
    ok &= c.Put("UI/AdBadge", 200, H - 88, 0.7);
    ok &= c.Put("Compliments/Great", W / 2.0, cy - 180, 0.8);

    cairo_destroy(cr);
    // The &= still evaluates its right side when ok is already false, so the write is attempted
    // regardless.
    ok &= cairo_surface_write_to_png(out, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

}  // namespace assetgen

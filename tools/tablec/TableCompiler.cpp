/*
 * Turns the XML sources of the game's data tables into encrypted .bytes files, and turns such
 * table bytes back into JSON for inspection. A kind name selects a record type, and that type's
 * VisitFields drives both the XML reader and the JSON dump, so the field list lives in one place.
 * Build parses all the tables, checks the ids they use of one another, and only then serialises,
 * encrypts and writes. Work stops at the first error, whose text starts with the file and, for
 * errors in the source, the line. Compiling a single table skips the cross-table checks and
 * returns unencrypted bytes.
 */
#include "tools/tablec/TableCompiler.h"

#include "engine/core/Log.h"
#include "game/data/BinaryWriter.h"
#include "game/data/FileDes.h"
#include "game/data/StaticDataMgr.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>
#include <type_traits>

namespace tablec {
namespace {

using namespace StaticData;

// Lets the field reader and the JSON dump pick their array branch at compile time.
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Calls f with a type tag of the record type of a table kind.
template <class F>
bool WithKind(std::string_view kind, F&& f) {
    // The comma drops whatever f returns: true means only that the kind is known. Callers pass
    // results and failures out through the lambda's captures. A new kind needs a line here, a
    // branch in RecordElementName and an entry in Kinds.
    if (kind == "Guide") return f(std::type_identity<GuideData>{}), true;
    if (kind == "IAP") return f(std::type_identity<IAPData>{}), true;
    if (kind == "Item") return f(std::type_identity<ItemData>{}), true;
    if (kind == "Level") return f(std::type_identity<LevelData>{}), true;
    if (kind == "Lock") return f(std::type_identity<LockData>{}), true;
    if (kind == "Strings") return f(std::type_identity<StringsData>{}), true;
    if (kind == "TaskStep") return f(std::type_identity<TaskStepData>{}), true;
    return false;
}

// Gives the element name a record of type T must have in the XML. A type without a branch would
// run off the end, so each type used in WithKind needs one.
template <class T>
const char* RecordElementName() {
    if constexpr (std::is_same_v<T, GuideData>) return "GuideData";
    if constexpr (std::is_same_v<T, IAPData>) return "IAPData";
    if constexpr (std::is_same_v<T, ItemData>) return "ItemData";
    if constexpr (std::is_same_v<T, LevelData>) return "LevelData";
    if constexpr (std::is_same_v<T, LockData>) return "LockData";
    if constexpr (std::is_same_v<T, StringsData>) return "StringsData";
    if constexpr (std::is_same_v<T, TaskStepData>) return "TaskStepData";
}

// Line numbers of byte offsets in the source text.
class LineMap {
public:
    // Stores the offset of each newline. Scanning forwards leaves them sorted, which the binary
    // search in Line depends on.
    explicit LineMap(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') mBreaks.push_back(i);
    }
    int Line(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        return 1 + static_cast<int>(std::lower_bound(mBreaks.begin(), mBreaks.end(), size_t(offset)) - mBreaks.begin());
    }

private:
    std::vector<size_t> mBreaks;
};

// Text that is blank throughout gives an empty string, which the number parsers below refuse.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// The ParseValue overloads return false for text that does not fit the field's type; the number,
// bool and enum versions then leave out unchanged. This one parses into a wider type first, so
// 70000 is caught by the range test. A minus sign is refused, because from_chars does not take one
// for unsigned types.
bool ParseValue(std::string_view text, uint16_t& out) {
    std::string t = Trim(text);
    unsigned long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty() || v > 0xFFFF) return false;
    out = static_cast<uint16_t>(v);
    return true;
}

bool ParseValue(std::string_view text, int32_t& out) {
    std::string t = Trim(text);
    int32_t v = 0;
    // from_chars reports a value outside 32 bits as an error itself, so no separate range test is
    // needed.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return false;
    out = v;
    return true;
}

bool ParseValue(std::string_view text, float& out) {
    std::string t = Trim(text);
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts "inf" and "nan", so the finite test is needed to keep them out of
    // the tables.
    if (ec != std::errc() || p != t.data() + t.size() || t.empty() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseValue(std::string_view text, bool& out) {
    std::string t = Trim(text);
    // Lower-casing makes "True" and "TRUE" work. The parameter is unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true" || t == "1") return out = true, true;
    if (t == "false" || t == "0") return out = false, true;
    return false;
}

bool ParseValue(std::string_view text, std::string& out) {
    // Text is kept exactly as given, untrimmed, since leading and trailing spaces may be part of
    // it.
    out = std::string(text);
    return true;
}

// Tries the member names first and then a plain number. Names are looked up for values 0 to 15
// only, so a member with a higher value must be written as its number.
template <class E>
    requires std::is_enum_v<E>
bool ParseValue(std::string_view text, E& out) {
    std::string t = Trim(text);
    for (uint16_t v = 0; v < 16; ++v) {
        if (GlobalDefine::Name(static_cast<E>(v)) == t) {
            out = static_cast<E>(v);
            return true;
        }
    }
    uint16_t raw = 0;
    if (!ParseValue(t, raw)) return false;
    out = static_cast<E>(raw);
    return true;
}

// Completes the message "... is not ..." when ParseValue refuses a text, so each wording must
// match what the overload for that type accepts.
template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, uint16_t>) return "an integer 0..65535";
    else if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit integer";
    else if constexpr (std::is_same_v<T, float>) return "a finite number";
    else if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_enum_v<T>) return "a member name or a number";
    else return "text";
}

// Fills one record from the attributes and children of its element.
class XmlFieldReader {
public:
    // Keeps a reference to where, not a copy, so the caller's string must outlive the reader.
    XmlFieldReader(pugi::xml_node node, const std::string& where) : mNode(node), mWhere(where) {}

    // VisitFields calls this once per field with its XML name and the place to store it. A field
    // may be an attribute or a child element, but not both; when neither is there, the record
    // keeps its value. After the first error the remaining calls do nothing.
    template <class T>
    void operator()(const char* name, T& field) {
        if (!mError.empty()) return;
        // Noted before the lookup, so that CheckUnknown has the full field list, including fields
        // this record leaves out.
        mKnown.insert(name);
        pugi::xml_attribute attr = mNode.attribute(name);
        pugi::xml_node child = mNode.child(name);
        if (attr && child) return Fail(std::string("field ") + name + " is given twice");
        if (!attr && !child) return;  // default value
        if constexpr (IsArray<T>::value) {
            ReadArray(name, field, attr, child);
        } else {
            std::string text = attr ? attr.value() : child.text().get();
            if (child && child.first_element_by_path("*")) return Fail(std::string("field ") + name + " must be plain text");
            if (!ParseValue(text, field))
                Fail(std::string("field ") + name + ": '" + text + "' is not " + TypeName<T>());
        }
    }

    // Unknown attributes and children are typos; better an error than a silent default.
    void CheckUnknown() {
        // Must run after VisitFields, which fills mKnown; before that, every field would count as
        // unknown.
        if (!mError.empty()) return;
        for (pugi::xml_attribute a : mNode.attributes())
            if (!mKnown.count(a.name())) return Fail(std::string("unknown field ") + a.name());
        for (pugi::xml_node c : mNode.children()) {
            if (c.type() != pugi::node_element) continue;
            if (!mKnown.count(c.name())) return Fail(std::string("unknown field ") + c.name());
            // The child lookup above returns only the first match, so a repeated element would
            // otherwise be dropped without notice.
            if (std::count_if(mNode.children(c.name()).begin(), mNode.children(c.name()).end(),
                              [](pugi::xml_node) { return true; }) > 1)
                return Fail(std::string("field ") + c.name() + " is given twice");
        }
    }

    const std::string& Error() const { return mError; }

private:
    // Takes an array either as one attribute, split at blanks and commas, or as a child holding
    // one e element per entry. Fewer entries than N leave the rest of the array as it was; more
    // than N is an error.
    template <class T, size_t N>
    void ReadArray(const char* name, std::array<T, N>& field, pugi::xml_attribute attr, pugi::xml_node child) {
        std::vector<std::string> items;
        if (attr) {
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                // Texts may themselves contain blanks and commas, so splitting an attribute would
                // cut them apart.
                return Fail(std::string("field ") + name + " lists texts: give them as <e> children");
            } else {
                std::string all = attr.value();
                size_t pos = 0;
                // Runs of separators count as one: "1,, 2" gives two entries. After the last entry
                // pos is npos, and searching from there finds nothing, which ends the loop.
                while ((pos = all.find_first_not_of(" \t\r\n,", pos)) != std::string::npos) {
                    size_t end = all.find_first_of(" \t\r\n,", pos);
                    items.push_back(all.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
                    pos = end;
                }
            }
        } else {
            for (pugi::xml_node e : child.children()) {
                // Blank text between the e elements is layout and is skipped; any other text is an
                // error.
                if (e.type() == pugi::node_pcdata && Trim(e.value()).empty()) continue;
                if (e.type() != pugi::node_element || std::string_view(e.name()) != "e")
                    return Fail(std::string("field ") + name + " holds only <e> elements");
                items.push_back(e.text().get());
            }
        }
        // Checked before anything is stored, because the loop below indexes field without a
        // further bound.
        if (items.size() > N)
            return Fail(std::string("field ") + name + " has " + std::to_string(items.size()) +
                        " entries; at most " + std::to_string(N) + " fit");
        for (size_t i = 0; i < items.size(); ++i) {
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                // An empty e element sets the entry to an empty text, which is not the same as an
                // entry left absent.
                field[i] = items[i];
            } else if (!ParseValue(items[i], field[i])) {
                return Fail(std::string("field ") + name + ": '" + items[i] + "' is not " + TypeName<T>());
            }
        }
    }

    void Fail(std::string what) {
        // Keeps only the first error, prefixed with the file and line of the record.
        if (mError.empty()) mError = mWhere + ": " + what;
    }

    pugi::xml_node mNode;
    const std::string& mWhere;
    // The transparent comparison lets count take the parser's C strings without building a
    // std::string each time.
    std::set<std::string, std::less<>> mKnown;
    std::string mError;
};

// A record together with its source line, so that CheckReferences can still name the place after
// parsing. The line is not written to the table.
template <class T>
struct Compiled {
    T record;
    int line = 0;
};

// Parses one table and returns its records in document order, or nothing and an error at the first
// problem.
template <class T>
std::optional<std::vector<Compiled<T>>> CompileRecords(std::string_view xmlText, const std::string& displayName,
                                                       std::string& error) {
    pugi::xml_document doc;
    // Stating UTF-8 keeps the parser from guessing and converting the encoding, so its offsets
    // match the bytes that LineMap has counted.
    pugi::xml_parse_result parsed = doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
    LineMap lines(xmlText);
    if (!parsed) {
        error = displayName + ":" + std::to_string(lines.Line(parsed.offset)) + ": " + parsed.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = displayName + ":1: no root element";
        return std::nullopt;
    }
    std::vector<Compiled<T>> out;
    std::map<uint16_t, int> idLines;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        const int line = lines.Line(node.offset_debug());
        const std::string where = displayName + ":" + std::to_string(line);
        if (std::string_view(node.name()) != RecordElementName<T>()) {
            error = where + ": expected <" + RecordElementName<T>() + ">, found <" + node.name() + ">";
            return std::nullopt;
        }
        // Asked for here because the reader accepts a missing field, and a record would then
        // quietly keep the default id.
        if (!node.attribute("mID") && !node.child("mID")) {
            error = where + ": the record has no mID";
            return std::nullopt;
        }
        Compiled<T> c;
        c.line = line;
        XmlFieldReader reader(node, where);
        // The order matters: visiting fills the record and the list of known names, the check for
        // leftovers uses that list, and the error is read last because either step may set it.
        T::VisitFields(c.record, reader);
        reader.CheckUnknown();
        if (!reader.Error().empty()) {
            error = reader.Error();
            return std::nullopt;
        }
        // emplace keeps the existing entry when the id is taken, so it->second is the line of the
        // first use.
        auto [it, fresh] = idLines.emplace(c.record.mID, line);
        if (!fresh) {
            error = where + ": mID " + std::to_string(c.record.mID) + " is already used on line " +
                    std::to_string(it->second);
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Writes the records one after another in source order; no count and no source line is added here.
template <class T>
std::vector<uint8_t> Serialize(const std::vector<Compiled<T>>& records) {
    BinaryWriter writer;
    for (const auto& c : records) c.record.WriteToStream(writer);
    return writer.Take();
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps line ends as they are, so offsets count the bytes of the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ":0: cannot read the file";
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shortest text that reads back as the same float, so 0.8f dumps as 0.8.
nlohmann::ordered_json FloatJson(float value) {
    // JSON has no infinity or NaN, so they become null.
    if (!std::isfinite(value)) return nullptr;
    char buf[64];
    // Widening 0.8f directly would show 0.800000011920929. to_chars writes "0.8", which is then
    // read as a double. It adds no terminator, and strtod needs one, hence the next line.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *p = '\0';
    return std::strtod(buf, nullptr);
}

// Enums come out as their numbers, an absent text as null and an empty one as "". Arrays convert
// entry by entry through this same function; the remaining types go to the JSON library as they
// are.
template <class T>
nlohmann::ordered_json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, float>) return FloatJson(value);
    else if constexpr (std::is_enum_v<T>) return static_cast<uint16_t>(value);
    else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    } else if constexpr (IsArray<T>::value) {
        nlohmann::ordered_json arr = nlohmann::ordered_json::array();
        for (const auto& v : value) arr.push_back(ToJson(v));
        return arr;
    } else return value;
}

bool WriteFileAtomic(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    // The bytes go to a neighbouring .tmp file that is then renamed over the target, so a failed
    // write does not leave a half-written table under the real name. Staying in the same folder
    // keeps the rename within one file system.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = file.string() + ": cannot write";
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now, so its buffered bytes have been passed on
    // before the rename.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// All tables of one build, held together because the reference checks need several at a time.
struct Sources {
    std::vector<Compiled<GuideData>> guide;
    std::vector<Compiled<IAPData>> iap;
    std::vector<Compiled<ItemData>> item;
    std::vector<Compiled<LevelData>> level;
    std::vector<Compiled<LockData>> lock;
    std::vector<Compiled<StringsData>> strings;
    std::vector<Compiled<TaskStepData>> taskStep;
};

// References between tables that the game would otherwise meet as empty texts or dead locks.
bool CheckReferences(const Sources& s, const std::filesystem::path& dir, std::string& error) {
    // Builds the "folder/Kind.xml:line: " prefix, the same form that parse errors have.
    auto at = [&](const char* kind, int line) { return (dir / (std::string(kind) + ".xml")).string() + ":" + std::to_string(line) + ": "; };
    // Ids are gathered before any check, so the order of records within a table does not matter.
    std::set<uint16_t> strings, items, levels;
    for (const auto& c : s.strings) strings.insert(c.record.mID);
    for (const auto& c : s.item) items.insert(c.record.mID);
    for (const auto& c : s.level) levels.insert(c.record.mID);
    // Returns true when the id exists and otherwise sets the error. Id 0 gets no exemption: a text
    // field left at 0 fails unless Strings has a record 0.
    auto text = [&](const char* kind, int line, const char* field, uint16_t id) {
        if (strings.count(id)) return true;
        error = at(kind, line) + field + " " + std::to_string(id) + " is not a string id of Strings.xml";
        return false;
    };
    std::set<std::string> guideNames;
    for (const auto& c : s.guide) {
        if (!guideNames.insert(c.record.mGuideName).second) {
            error = at("Guide", c.line) + "the guide name '" + c.record.mGuideName + "' is used twice";
            return false;
        }
        if (!text("Guide", c.line, "mDesc", c.record.mDesc)) return false;
    }
    // A second pass, because a guide may name one that comes later in the file. An empty name
    // means that no guide follows.
    for (const auto& c : s.guide) {
        if (!c.record.mNextGuideName.empty() && !guideNames.count(c.record.mNextGuideName)) {
            error = at("Guide", c.line) + "mNextGuideName '" + c.record.mNextGuideName + "' names no guide";
            return false;
        }
    }
    for (const auto& c : s.item)
        if (!text("Item", c.line, "mDispName", c.record.mDispName) || !text("Item", c.line, "mDesc", c.record.mDesc))
            return false;
    for (const auto& c : s.taskStep) {
        if (!text("TaskStep", c.line, "mDispText", c.record.mDispText)) return false;
        for (uint16_t id : c.record.mAwardItemID) {
            // Id 0 marks an unused award slot and is skipped.
            if (id != 0 && !items.count(id)) {
                error = at("TaskStep", c.line) + "award item " + std::to_string(id) + " is not in Item.xml";
                return false;
            }
        }
    }
    for (const auto& c : s.lock) {
        const int32_t p = c.record.mLockParam1;
        const bool isLevel = c.record.mLockType == GlobalDefine::ELockType::Level;
        const bool isItem = c.record.mLockType == GlobalDefine::ELockType::Item;
        // The parameter is 32 bits wide but ids have 16, so the range is tested before the cast;
        // 65537 would otherwise wrap to 1 and could match a real id. Other lock types are not
        // checked, since their parameter is not looked up as a level or an item here.
        if ((isLevel && (p < 0 || p > 0xFFFF || !levels.count(uint16_t(p)))) ||
            (isItem && (p < 0 || p > 0xFFFF || !items.count(uint16_t(p))))) {
            error = at("Lock", c.line) + "mLockParam1 " + std::to_string(p) + " names no " + (isLevel ? "level" : "item");
            return false;
        }
    }
    for (const auto& c : s.iap) {
        // mParamID is checked as an item id only for BuyItem.
        if (c.record.mIAPFunction == GlobalDefine::EIAPFunction::BuyItem && !items.count(c.record.mParamID)) {
            error = at("IAP", c.line) + "mParamID " + std::to_string(c.record.mParamID) + " is not in Item.xml";
            return false;
        }
    }
    return true;
}

// Reads and parses the file named after the kind; out is replaced only when the whole table is
// good.
template <class T>
bool CompileInto(const std::filesystem::path& dir, const char* kind, std::vector<Compiled<T>>& out, std::string& error) {
    const std::filesystem::path file = dir / (std::string(kind) + ".xml");
    std::optional<std::string> text = ReadText(file, error);
    if (!text) return false;
    auto records = CompileRecords<T>(*text, file.string(), error);
    if (!records) return false;
    out = std::move(*records);
    return true;
}

}  // namespace

const std::vector<std::string>& TableCompiler::Kinds() {
    // These names must match those in WithKind, and they are also the file names without
    // extension.
    static const std::vector<std::string> kinds = {"Guide", "IAP", "Item", "Level", "Lock", "Strings", "TaskStep"};
    return kinds;
}

std::optional<std::string> TableCompiler::KindOfFile(const std::filesystem::path& file) {
    // Only the name without folder and extension counts, and case matters: "data/Item.xml" gives
    // Item, "item.xml" gives nothing.
    std::string stem = file.stem().string();
    for (const auto& k : Kinds())
        if (k == stem) return k;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> TableCompiler::CompileXmlText(std::string_view kind, std::string_view xmlText,
                                                                   const std::string& displayName, std::string& error) {
    std::optional<std::vector<uint8_t>> result;
    // An empty result has two causes: an unknown kind, reported below, or a failed parse, where
    // CompileRecords has already set the error.
    bool known = WithKind(kind, [&]<class T>(std::type_identity<T>) {
        if (auto records = CompileRecords<T>(xmlText, displayName, error)) result = Serialize(*records);
    });
    if (!known) error = displayName + ":0: unknown table kind '" + std::string(kind) + "'";
    return result;
}

std::optional<std::vector<uint8_t>> TableCompiler::CompileXml(const std::filesystem::path& xmlFile, std::string& error) {
    std::optional<std::string> kind = KindOfFile(xmlFile);
    if (!kind) {
        error = xmlFile.string() + ":0: not a table source (expected one of Guide, IAP, Item, Level, Lock, Strings, TaskStep .xml)";
        return std::nullopt;
    }
    std::optional<std::string> text = ReadText(xmlFile, error);
    if (!text) return std::nullopt;
    return CompileXmlText(*kind, *text, xmlFile.string(), error);
}

bool TableCompiler::Build(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir, std::string& error) {
    Sources s;
    // The chain stops at the first table that fails, so error describes that one.
    if (!CompileInto(sourceDir, "Guide", s.guide, error) || !CompileInto(sourceDir, "IAP", s.iap, error) ||
        !CompileInto(sourceDir, "Item", s.item, error) || !CompileInto(sourceDir, "Level", s.level, error) ||
        !CompileInto(sourceDir, "Lock", s.lock, error) || !CompileInto(sourceDir, "Strings", s.strings, error) ||
        !CompileInto(sourceDir, "TaskStep", s.taskStep, error))
        return false;
    if (!CheckReferences(s, sourceDir, error)) return false;

    // Everything is serialised before the output folder is touched, so a bad source leaves the
    // existing files alone.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> streams = {
        {"Guide", Serialize(s.guide)}, {"IAP", Serialize(s.iap)},           {"Item", Serialize(s.item)},
        {"Level", Serialize(s.level)}, {"Lock", Serialize(s.lock)},         {"Strings", Serialize(s.strings)},
        {"TaskStep", Serialize(s.taskStep)}};
    std::error_code ec;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = outDir.string() + ": " + ec.message();
        return false;
    }
    for (const auto& [kind, plain] : streams) {
        std::vector<uint8_t> cipher = StaticDataTool::FileDes::EncryptData(plain);
        // An empty result is taken as the sign that the cipher refused the key.
        if (cipher.empty()) {
            error = "the table key is refused by DES";
            return false;
        }
        // Files are replaced one by one: if the fourth fails, the first three are already new.
        if (!WriteFileAtomic(outDir / (kind + ".bytes"), cipher, error)) return false;
    }
    return true;
}

nlohmann::ordered_json TableCompiler::Dump(std::string_view kind, std::span<const uint8_t> fileBytes, bool& ok) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Stays false for an unknown kind, because the lambda below never runs then.
    ok = false;
    WithKind(kind, [&]<class T>(std::type_identity<T>) {
        DataTable<T> table;
        auto result = StaticDataMgr::LoadDataFromBytes<T>(std::string(kind) + ".bytes", fileBytes, table);
        ok = result == StaticDataMgr::TableResult::Done;
        // Whatever the table holds after loading is listed even when loading did not finish, so
        // callers must look at ok before relying on the array.
        for (const T& record : table) {
            nlohmann::ordered_json obj = nlohmann::ordered_json::object();
            // The ordered JSON type keeps the fields in the order VisitFields gives them.
            T::VisitFields(record, [&](const char* name, const auto& field) { obj[name] = ToJson(field); });
            out.push_back(std::move(obj));
        }
    });
    return out;
}

}  // namespace tablec

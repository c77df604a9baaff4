/*
 * Streams an item record through VisitFields and, while reading, logs the per-level use limit
 * between two marker lines.
 */
#include "game/data/ItemData.h"

#include "engine/core/Log.h"
#include "game/data/BinaryReader.h"
#include "game/data/BinaryWriter.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace StaticData {

void ItemData::ReadFromStream(BinaryReader& reader) {
    VisitFields(*this, [&](std::string_view name, auto& field) {
        // Decided at compile time: std::to_string below would not compile for the enum field, so
        // only int32_t fields get this branch.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int32_t>) {
            if (name == "mMaxUseCntPerLevel") {
                // Trace of the per-level limit as it is read.
                if (!reader.Good()) return;
                engine::Log::Info("StartSetMax");
                reader.Read(field);
                // After a failed read the value is not logged, and "EndSetMax" is missing from the
                // log.
                if (!reader.Good()) return;
                engine::Log::Info(std::to_string(field));
                engine::Log::Info("EndSetMax");
                return;
            }
        }
        reader.Read(field);
    });
}

void ItemData::WriteToStream(BinaryWriter& writer) const {
    VisitFields(*this, [&](const char*, const auto& field) { writer.Write(field); });
}

}  // namespace StaticData

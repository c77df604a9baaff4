#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tablec {

// Turns the authored table sources (Assets/Tables/<Kind>.xml) into the record streams the game
// reads, and the game's files back into JSON. Record layouts come from the game's own record types.
class TableCompiler {
public:
    // The seven table kinds, in load order; a kind names its source (<Kind>.xml) and file (<Kind>.bytes).
    static const std::vector<std::string>& Kinds();
    // "Level" for ".../Level.xml" or ".../Level.bytes"; nothing for an unknown name.
    static std::optional<std::string> KindOfFile(const std::filesystem::path& file);

    // The plain record stream of one XML source. On failure: nothing, and error holds
    // "<file>:<line>: <what>".
    static std::optional<std::vector<uint8_t>> CompileXml(const std::filesystem::path& xmlFile, std::string& error);
    static std::optional<std::vector<uint8_t>> CompileXmlText(std::string_view kind, std::string_view xmlText,
                                                              const std::string& displayName, std::string& error);

    // Compiles and encrypts all seven sources of sourceDir into outDir/<Kind>.bytes, after checking
    // the references between tables (text ids, next guides, locked items). Writes nothing on failure.
    static bool Build(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir, std::string& error);

    // The records of one encrypted table file as a JSON array, read by the game's loader (its log
    // lines go to the log). ok is false when the load did not reach the end of the file cleanly.
    static nlohmann::ordered_json Dump(std::string_view kind, std::span<const uint8_t> fileBytes, bool& ok);
};

}  // namespace tablec

#pragma once
#include <string_view>

namespace StaticData {

// Where packaged resources live.
class FolderCfg {
public:
    // Table folder, with the backslash the resource names are written with.
    static constexpr std::string_view BinPath = "Xml\\";
};

}  // namespace StaticData

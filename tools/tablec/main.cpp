// tablec: compiles the data table sources into the game's encrypted table files, and dumps a
// table file back as JSON.
#include "engine/core/Log.h"
#include "tools/tablec/TableCompiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The usage on `out`; the exit code of a run that asked for it (0) or got it for a wrong call (2).
int Usage(FILE* out = stderr) {
    std::fprintf(out,
                 "usage: tablec build <source-dir> <out-dir>   compile <dir>/{Guide,IAP,Item,Level,Lock,Strings,"
                 "TaskStep}.xml into <out-dir>/*.bytes\n"
                 "       tablec dump <file.bytes>              print the records of a table file as JSON\n");
    return out == stdout ? 0 : 2;
}

}  // namespace

// Exit codes: 0 for success or requested help, 1 when a build or dump fails, 2 when the arguments
// match no command.
int main(int argc, char** argv) {
    // Help wins in any position, so "build src out -h" prints the usage and writes no tables.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return Usage(stdout);
    // Drops the program name, leaving the command at args[0]; each branch tests the size before it
    // indexes.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "build") {
        std::string error;
        if (!tablec::TableCompiler::Build(args[1], args[2], error)) {
            std::fprintf(stderr, "tablec: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        auto kind = tablec::TableCompiler::KindOfFile(args[1]);
        if (!kind) {
            std::fprintf(stderr, "tablec: %s: the file name must be one of the seven tables (Level.bytes, ...)\n",
                         args[1].c_str());
            return 1;
        }
        std::error_code ec;
        // The error_code overload reports failure without throwing; a missing file then skips the
        // size test and is reported by the open below.
        const auto size = std::filesystem::file_size(args[1], ec);
        // 16 << 20 is 16,777,216 bytes; exactly that size still passes. Testing first keeps a huge
        // file out of memory.
        if (!ec && size > (16u << 20)) {
            std::fprintf(stderr, "tablec: %s: too large for a table file\n", args[1].c_str());
            return 1;
        }
        // Binary mode stops Windows from translating line endings inside encrypted data.
        std::ifstream in(args[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tablec: %s: cannot read the file\n", args[1].c_str());
            return 1;
        }
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bool ok = false;
        auto json = tablec::TableCompiler::Dump(*kind, bytes, ok);
        // Printed even when ok is false, so a partial result must be told by the exit code.
        std::cout << json.dump(2) << '\n';
        return ok ? 0 : 1;
    }
    // Also reached by a known command with the wrong argument count, such as "build src".
    return Usage();
}

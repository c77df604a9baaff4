#pragma once
#include <string>
#include <string_view>

namespace engine::utf8 {

// Length of the UTF-8 sequence that starts with this byte (1 for stray bytes, so every walk ends).
inline size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Characters (code points) in a UTF-8 text.
inline int Count(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// Byte offset of the character with this index (the end for an index past it).
inline size_t Offset(std::string_view s, int index) {
    size_t i = 0;
    for (int k = 0; k < index && i < s.size(); ++k) i += SequenceLength(static_cast<unsigned char>(s[i]));
    return i < s.size() ? i : s.size();
}

// Decodes the character at byte i (advancing i); malformed input decodes as U+FFFD.
inline char32_t Next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = SequenceLength(c);
    if (len == 1 || i + len > s.size()) {
        ++i;
        return c < 0x80 ? c : 0xFFFD;
    }
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::utf8

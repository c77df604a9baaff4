/*
 * Each Put function appends the fields of one record, in a fixed order, to a writer the caller
 * owns, so calling one again on the same writer puts records back to back. GoodPlainTables does
 * this with one writer per table and returns the bytes under the table names. These streams are
 * plain; Encrypt turns one into its encrypted form. Nothing here writes a record count or a
 * separator, so the order and width of the writes are the whole layout.
 */
#pragma once
// Table files spelled byte by byte, independently of the record classes.
#include "game/data/BinaryWriter.h"
#include "game/data/FileDes.h"
#include "game/data/StaticDataMgr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tabletest {

using Bytes = std::vector<uint8_t>;

inline Bytes Encrypt(const Bytes& plain) { return StaticDataTool::FileDes::EncryptData(plain); }

// One GuideData record.
inline void PutGuide(StaticData::BinaryWriter& w, uint16_t id, const std::string& name, uint16_t desc) {
    w.Write(id);
    w.Write(name);
    // Holds the place of the string field between name and desc; without it the fields after it
    // would be read from the wrong position.
    w.Write(std::string());
    w.Write(desc);
    w.Write(true);
}

inline void PutItem(StaticData::BinaryWriter& w, uint16_t id, int32_t maxUse) {
    w.Write(id);
    // The argument's type decides how many bytes are written, so the casts here and in the other
    // Put functions are part of the layout.
    w.Write(uint16_t(10));     // mDispName
    w.Write(uint16_t(11));     // mDesc
    w.Write(uint16_t(1));      // mItemType
    w.Write(maxUse);
    w.Write(2.5f);             // mCDTime
    w.Write(0.0f);             // mfParam1
}

// A LevelData record with the given number of star ratios (0.8, 0.5, 0.2, ...).
inline void PutLevel(StaticData::BinaryWriter& w, uint16_t id, uint16_t ratioCount = 3) {
    static const float kRatios[] = {0.8f, 0.5f, 0.2f, 0.1f};
    w.Write(id);
    w.Write(ratioCount);
    // The ratios repeat after four: a count of 5 gives 0.8, 0.5, 0.2, 0.1, 0.8, and a count of 0
    // writes no ratio at all.
    for (uint16_t i = 0; i < ratioCount; ++i) w.Write(kRatios[i % 4]);
    w.Write("Bg1");
    w.Write(1.25f);
    w.Write(int32_t(3));
    w.Write(int32_t(4));
    w.Write(int32_t(2));
}

inline void PutLock(StaticData::BinaryWriter& w, uint16_t id, int32_t stars, uint16_t type, int32_t param) {
    w.Write(id);
    w.Write(stars);
    w.Write(type);
    w.Write(param);
    w.Write(int32_t(0));
}

inline void PutStrings(StaticData::BinaryWriter& w, uint16_t id, const std::string& ref,
                       const std::vector<std::string>& texts) {
    w.Write(id);
    w.Write(ref);
    // The count has 16 bits, so texts may hold at most 65535 entries if it is to match the strings
    // that follow.
    w.Write(uint16_t(texts.size()));
    for (const auto& t : texts) w.Write(t);
}

inline void PutTaskStep(StaticData::BinaryWriter& w, uint16_t id, const std::string& task, uint16_t awardCount = 2) {
    w.Write(id);
    w.Write(task);
    w.Write("LevelFinish");
    w.Write("3");
    w.Write("TextPage");
    w.Write(uint16_t(301));
    w.Write("TaskIcon");
    w.Write(int32_t(30));
    w.Write("LevelFinish");
    w.Write("5");
    w.Write("level");
    w.Write(awardCount);
    for (uint16_t i = 0; i < awardCount; ++i) w.Write(uint16_t(i + 1));
    // The second list carries its own count. With the default of 2 the record ends in 2, 1, 2
    // (16-bit values), then 2 (16-bit) and 10, 20 (32-bit).
    w.Write(awardCount);
    for (uint16_t i = 0; i < awardCount; ++i) w.Write(int32_t(10 * (i + 1)));
}

inline void PutIAP(StaticData::BinaryWriter& w, uint16_t id) {
    w.Write(id);
    w.Write("Pack");
    w.Write(uint16_t(1));
    w.Write(0.99f);
    w.Write("com.example.pack");
    w.Write(uint16_t(0));
    w.Write(uint16_t(1));
    w.Write(int32_t(5));
    w.Write(false);
}

// Plain record streams of all seven tables, two or three records each.
inline std::map<std::string, Bytes> GoodPlainTables() {
    std::map<std::string, Bytes> t;
    StaticData::BinaryWriter g, iap, item, level, lock, str, task;
    // Ids go in out of order here and in Level, so file order and id order can be told apart.
    PutGuide(g, 3, "GuideA", 101);
    PutGuide(g, 1, "GuideB", 102);
    PutIAP(iap, 1);
    PutItem(item, 1, 2);
    PutItem(item, 2, 1);
    PutLevel(level, 2);
    PutLevel(level, 1);
    PutLevel(level, 3);
    PutLock(lock, 1, 20, 0, 11);
    // The repeated text is deliberate data: entries 1 and 2 are equal, yet both count towards the
    // three.
    PutStrings(str, 5, "Hello", {"Hello", "你好", "你好"});
    PutStrings(str, 6, "Bye", {"Bye"});
    PutTaskStep(task, 1, "TaskA");
    PutTaskStep(task, 2, "TaskA");
    t["Guide"] = g.Take();
    t["IAP"] = iap.Take();
    t["Item"] = item.Take();
    t["Level"] = level.Take();
    t["Lock"] = lock.Take();
    t["Strings"] = str.Take();
    t["TaskStep"] = task.Take();
    return t;
}

}  // namespace tabletest

/*
 * Checks a cache that hands back shared decoded pictures by key and file state, within a limit in
 * bytes. The tests insert small blank images under made-up paths, so no file is read, and compare
 * the returned pointers to tell which picture came back. A lookup needs both the key and the file
 * identity to match, while asking whether a key is held leaves the identity out.
 */
#include "display/core/DecodedPictureCache.h"

#include <memory>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Key = DecodedPictureCache::Key;

const platform::FileIdentity kFile{1, 100, 5000, 1'700'000'000'123'456'789, 1'700'000'000'123'456'789};

// The pixels are never filled in, as only the dimensions matter here: at four bytes a pixel, 100 x
// 100 takes 40,000 bytes.
std::shared_ptr<const FittedPicture> pictureOf(int width, int height) {
    auto picture = std::make_shared<FittedPicture>();
    picture->drawn = true;
    picture->image = QImage(width, height, QImage::Format_RGB32);
    return picture;
}

Key keyOf(const char* path) { return {path, QSize(300, 200), QSize(1920, 1080)}; }

// Any part of the identity that differs is another state of the file, down
// to the nanosecond of its times.
TEST(DecodedPictureCache, FoundOnlyForTheSameFileStateAndPaneSize) {
    DecodedPictureCache cache(1 << 20);
    const auto picture = pictureOf(10, 10);
    cache.insert(keyOf("/p/a.jpg"), kFile, picture);
    EXPECT_EQ(cache.find(keyOf("/p/a.jpg"), kFile), picture);

    // Each call alters a fresh copy of kFile, so every identity below differs from the stored one
    // in a single field.
    auto changed = [](auto change) {
        platform::FileIdentity other = kFile;
        change(other);
        return other;
    };
    for (const platform::FileIdentity& other :
         {changed([](auto& i) { ++i.device; }), changed([](auto& i) { ++i.inode; }),
          changed([](auto& i) { ++i.size; }), changed([](auto& i) { ++i.modifiedNs; }),
          changed([](auto& i) { ++i.changedNs; })}) {
        EXPECT_EQ(cache.find(keyOf("/p/a.jpg"), other), nullptr)
            << other.device << ' ' << other.inode << ' ' << other.size << ' ' << other.modifiedNs << ' '
            << other.changedNs;
    }
    EXPECT_EQ(cache.find({"/p/a.jpg", QSize(301, 200), QSize(1920, 1080)}, kFile), nullptr);
    EXPECT_EQ(cache.find({"/p/a.jpg", QSize(300, 200), QSize(1280, 1024)}, kFile), nullptr);
    EXPECT_EQ(cache.find(keyOf("/p/a.jpg\xff"), kFile), nullptr) << "paths are compared as bytes";
    // The misses above must not have dropped the entry.
    EXPECT_TRUE(cache.holds(keyOf("/p/a.jpg")));
}

TEST(DecodedPictureCache, NewDecodeOfAPathReplacesTheOld) {
    DecodedPictureCache cache(1 << 20);
    cache.insert(keyOf("/p/a.jpg"), kFile, pictureOf(10, 10));
    platform::FileIdentity changed = kFile;
    changed.modifiedNs += 1;
    const auto fresh = pictureOf(20, 10);
    cache.insert(keyOf("/p/a.jpg"), changed, fresh);
    EXPECT_EQ(cache.find(keyOf("/p/a.jpg"), kFile), nullptr);
    EXPECT_EQ(cache.find(keyOf("/p/a.jpg"), changed), fresh);
    // The replaced picture no longer counts: 20 x 10 pixels take 800 bytes, where keeping both
    // would give 1,200.
    EXPECT_EQ(cache.bytes(), fresh->bytes());
}

// Over its bound the least recently used go first; what does not fit at
// all is not kept.
TEST(DecodedPictureCache, BoundedInBytesDroppingTheLeastRecentlyUsed) {
    // Measured rather than written out, so that exactly three such pictures fill the cache.
    const qsizetype one = pictureOf(100, 100)->bytes();
    DecodedPictureCache cache(3 * one);
    cache.insert(keyOf("a"), kFile, pictureOf(100, 100));
    cache.insert(keyOf("b"), kFile, pictureOf(100, 100));
    cache.insert(keyOf("c"), kFile, pictureOf(100, 100));
    ASSERT_NE(cache.find(keyOf("a"), kFile), nullptr);  // a is now the most recent
    // The order of use is now b, c, a, so making room for d costs b.
    cache.insert(keyOf("d"), kFile, pictureOf(100, 100));
    EXPECT_FALSE(cache.holds(keyOf("b")));
    EXPECT_TRUE(cache.holds(keyOf("a")));
    EXPECT_TRUE(cache.holds(keyOf("c")));
    EXPECT_TRUE(cache.holds(keyOf("d")));
    EXPECT_LE(cache.bytes(), 3 * one);

    // Four times the pixels of one picture against room for three; d must survive the refusal.
    cache.insert(keyOf("huge"), kFile, pictureOf(400, 100));
    EXPECT_FALSE(cache.holds(keyOf("huge")));
    EXPECT_TRUE(cache.holds(keyOf("d")));
    cache.clear();
    EXPECT_FALSE(cache.holds(keyOf("d")));
    EXPECT_EQ(cache.bytes(), 0);
}

}  // namespace
}  // namespace sorvane

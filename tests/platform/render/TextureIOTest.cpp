#include <gtest/gtest.h>

#include "platform/render/TextureIO.h"
#include "support/TestWorld.h"

namespace br {
namespace {

TEST(TextureIO, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    // 202 bytes whose second data chunk claims 1.4 GB: the decoder would size its buffer first.
    auto loaded = TextureIO::LoadPng(TestWorld::Fixture("render/broken/huge-chunk.png"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("huge-chunk.png: a PNG whose chunks do not fit the file"),
              std::string::npos)
        << loaded.error();
}

TEST(TextureIO, ShippedTexturesStillDecode) {
    auto loaded = TextureIO::LoadPng(TestWorld::Fixture("render/textures/beam.png"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_GT(loaded.value()->width(), 0);
}

}  // namespace
}  // namespace br

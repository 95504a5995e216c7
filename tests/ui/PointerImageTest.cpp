// The pointer image: a procedural icon or a PNG of the content folder, with its hot spot, kept by the
// canvas for the window to show; names that could leave the content folder are refused.
#include "UiFixture.h"

#include <stb_image_write.h>

#include "engine/ui/PointerImage.h"
#include "engine/ui/TextureRef.h"

namespace uitest {
namespace {

class PointerImages : public UiFixture {};

TEST_F(PointerImages, ProceduralPointerIsAnArrowWhoseTipIsAtTheTopLeft) {
    ASSERT_TRUE(setPointerImage(TextureRef("icon:Pointer"), {3, 2}));
    const UiCanvas::PointerImage p = canvas->pointerImage();
    ASSERT_TRUE(p.image);
    EXPECT_EQ(p.version, 1u);
    EXPECT_EQ(p.hotSpot, Vec2(3, 2));
    const PixelImage& img = *p.image;
    ASSERT_EQ(img.width, 48);
    ASSERT_EQ(img.height, 48);
    // Solid white inside the arrow near its tip, dark ink on its edge, nothing in the far corner.
    Color inside = img.at(8, 14);
    EXPECT_GT(inside.a, 0.99f);
    EXPECT_GT(inside.r, 0.95f);
    Color edge = img.at(3, 20);
    EXPECT_GT(edge.a, 0.5f);
    EXPECT_LT(edge.r, 0.3f);
    EXPECT_EQ(img.at(46, 4).a, 0.0f);
    EXPECT_EQ(img.at(46, 46).a, 0.0f);

    // A second request replaces the first.
    ASSERT_TRUE(setPointerImage(TextureRef("icon:Hand"), {16, 2}));
    EXPECT_EQ(canvas->pointerImage().version, 2u);
    EXPECT_NE(canvas->pointerImage().image, p.image);
}

TEST_F(PointerImages, PngFromTheContentFolder) {
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};  // 2 x 2
    std::filesystem::create_directories(std::filesystem::path(dir()) / "textures/ui");
    std::string file = dir() + "/textures/ui/finger.png";
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, pixels, 8), 0);
    ASSERT_TRUE(loadHud("[]").ok);

    ASSERT_TRUE(setPointerImage(TextureRef("ui/finger"), {1, 1}));
    const PixelImage& img = *canvas->pointerImage().image;
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.at(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_NEAR(img.at(1, 0).a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(img.at(0, 1).a, 0.0f);

    LogCapture log;
    EXPECT_FALSE(setPointerImage(TextureRef("ui/none"), {0, 0}));
    EXPECT_EQ(canvas->pointerImage().version, 1u);  // the last good image stays
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("pointer image 'ui/none'"), std::string::npos) << log.lines()[0];
}

TEST_F(PointerImages, NamesAreChecked) {
    struct Case {
        const char* name;
        const char* problem;  // "" when fine
    };
    const Case cases[] = {
        {"cursor", ""},
        {"ui/cursor", ""},
        {"icon:Hand", ""},
        {"../secret", "'../secret' is not a texture name"},
        {"/etc/passwd", "'/etc/passwd' is not a texture name"},
        {"icon:Smile", "unknown icon 'Smile' (known: Panel, Circle, Clock, Rewind, Hand, Pointer)"},
    };
    for (const Case& c : cases) EXPECT_EQ(textureNameProblem(c.name), c.problem) << c.name;
    EXPECT_FALSE(setPointerImage(TextureRef("../secret"), {0, 0}));
}

}  // namespace
}  // namespace uitest

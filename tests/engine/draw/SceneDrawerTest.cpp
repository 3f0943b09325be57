/*
 * Builds small scenes in a World, draws them with DrawWorld into a painter that only records, and
 * checks the recorded calls instead of finished pixels. The fixture owns the world and a 540 × 960
 * painter, and a test adds its camera, meshes, lines or canvas before drawing, then reads shapes
 * and labels. Shapes keep the order in which they were drawn, which several tests check because
 * later shapes cover earlier ones. Expected places come from the camera's own WorldToScreenPoint
 * or from canvas arithmetic, with y turned over because the painter counts downwards from the top.
 */
#include "engine/draw/SceneDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/draw/Painter.h"
#include "engine/draw/ViewProjection.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// Keeps what the drawer asks of it: each triangle call as its image, bounds and colours, each
// text with its box and style.
class RecordingPainter : public Painter {
public:
    // The bounds enclose the vertices passed in, whether or not a triangle uses them. colors and
    // points run in parallel, one entry per vertex in the order given, so entry n of both belongs
    // to the same vertex.
    struct Shape {
        ImageId image;
        Blend blend;
        float left, top, right, bottom;
        std::vector<Color> colors;
        std::vector<Vector2> points;
        Vector2 Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    };
    struct Label {
        std::string text;
        PixelRect box;
        float sizePx;
        TextAlign align;
        TextVAlign verticalAlign;
        Color color;
    };

    explicit RecordingPainter(Vector2 size) : size(size) {}

    Vector2 TargetSize() const override { return size; }
    void Clear(Color color) override { clears.push_back(color); }
    // Answers without touching the disk: a path containing "missing" gets 0, the id that shapes
    // without a picture also carry, and any other path gets 7. Tests can therefore tell a drawn
    // picture from its fallback by the id alone. Each request is noted with its size, for instance
    // "/pictures/digit.svg 64x0".
    ImageId LoadImage(const std::string& path, int widthPx, int heightPx) override {
        loads.push_back(path + " " + std::to_string(widthPx) + "x" + std::to_string(heightPx));
        return path.find("missing") == std::string::npos ? 7 : 0;
    }
    // The indices are dropped, so a test sees the vertices but not how they join into triangles.
    void DrawTriangles(ImageId image, std::span<const PaintVertex> vertices, std::span<const int>,
                       Blend blend) override {
        // The box starts inside out at ±1e9 so that the first vertex sets all four sides; a call
        // without vertices would leave it inverted.
        Shape shape{image, blend, 1e9f, 1e9f, -1e9f, -1e9f, {}, {}};
        for (const PaintVertex& v : vertices) {
            shape.left = std::min(shape.left, v.position.x);
            shape.top = std::min(shape.top, v.position.y);
            shape.right = std::max(shape.right, v.position.x);
            shape.bottom = std::max(shape.bottom, v.position.y);
            shape.colors.push_back(v.color);
            shape.points.push_back(v.position);
        }
        shapes.push_back(shape);
    }
    void DrawImage(ImageId, PixelRect, Color, float) override {}
    // The text is copied into a string because the view need not outlive the call.
    void DrawText(std::string_view text, PixelRect box, const TextStyle& style) override {
        labels.push_back(
            {std::string(text), box, style.sizePx, style.align, style.verticalAlign, style.color});
    }
    // Every text measures zero by zero, so nothing that depends on measured width can be checked
    // with this painter.
    Vector2 MeasureText(std::string_view, const TextStyle&) override { return {}; }
    void PushClip(PixelRect) override {}
    void PopClip() override {}

    Vector2 size;
    std::vector<Color> clears;
    std::vector<std::string> loads;
    std::vector<Shape> shapes;
    std::vector<Label> labels;
};

struct SceneDrawerTest : ::testing::Test {
    // Members are built before this body runs, so world and painter already exist when the statics
    // are reset.
    SceneDrawerTest() {
        ResetAllStatics();
        // The same size as the painter, so a screen point and a painter pixel differ only in the
        // direction of y.
        Screen::SetResolution(540, 960);
    }
    // The body of a destructor runs before members are destroyed, so the statics are reset while
    // world is still alive.
    ~SceneDrawerTest() override { ResetAllStatics(); }

    // Straight down at the floor from 10 units up, +z up the screen, as in the play scene.
    Camera* TopCamera() {
        GameObject* eye = world.CreateGameObject("Camera");
        eye->transform->SetPosition({0, 10, 0});
        // A quarter turn about x takes forward (+z) to down and up (+y) to +z, which leaves +x
        // pointing right on the screen.
        eye->transform->SetEulerAngles({90, 0, 0});
        return eye->AddComponent<Camera>();
    }

    // Each call makes its own material, so a test can fade or texture one object without changing
    // another. The order of the calls is also the attach order, which matters where draw order is
    // checked.
    MeshRenderer* Mesh(const std::string& mesh, Vector3 position, Vector3 scale, Color color) {
        GameObject* object = world.CreateGameObject(mesh);
        object->transform->SetPosition(position);
        object->transform->SetLocalScale(scale);
        auto* renderer = object->AddComponent<MeshRenderer>(mesh);
        renderer->SetSharedMaterial(std::make_shared<Material>(mesh, color));
        return renderer;
    }

    // Sets a path as well as a name; a texture with a name alone is never asked of the painter.
    static std::shared_ptr<Texture> Picture(const std::string& path) {
        auto texture = std::make_shared<Texture>();
        texture->name = path;
        texture->path = path;
        return texture;
    }

    World world;
    RecordingPainter painter{{540, 960}};
};

// Compares ToPixel with the camera's own answer in both projections. The camera works on 540 × 960
// with y up and the target is 1080 × 1920 with y down, so screen point (100, 200) has to become
// pixel (200, 1520), while depth stays unscaled.
TEST_F(SceneDrawerTest, ProjectsAsTheCameraDoesWithYDownAndScaledToTheTarget) {
    Camera* camera = TopCamera();
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const ViewProjection view(*camera, {1080, 1920}); // twice the screen
        for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{1.5f, 0, -2}, Vector3{-3, 0.4f, 4}}) {
            const Vector3 screen = camera->WorldToScreenPoint(point);
            const Vector3 pixel = view.ToPixel(point);
            EXPECT_NEAR(pixel.x, screen.x * 2, 0.01f);
            EXPECT_NEAR(pixel.y, (960 - screen.y) * 2, 0.01f);
            EXPECT_NEAR(pixel.z, screen.z, 1e-4f);
        }
    }
    // Drawing flattens onto the floor: what floats over a point shows on it.
    camera->orthographic = false;
    // In plain perspective the raised point is 9.6 rather than 10 below the eye and would land
    // about 4 % farther from the middle, so equal pixels show that the height was left out.
    const ViewProjection onFloor(*camera, {540, 960}, true);
    const Vector3 above = onFloor.ToPixel({3, 0.4f, 4}), below = onFloor.ToPixel({3, 0, 4});
    EXPECT_EQ(Vector2(above.x, above.y), Vector2(below.x, below.y));
}

TEST_F(SceneDrawerTest, BallIsALitDiscOfItsDiameterInItsColourAtItsPlace) {
    Camera* camera = TopCamera();
    camera->backgroundColor = Color::Blue();
    const Color red = Color::FromRgb8(232, 65, 58);
    Mesh("Sphere", {1, 0, 2}, Vector3::One() * 0.5f, red);
    DrawWorld(world, painter);

    ASSERT_EQ(painter.clears, std::vector<Color>{Color::Blue()});
    ASSERT_EQ(painter.shapes.size(), 1u);
    const RecordingPainter::Shape& ball = painter.shapes[0];
    EXPECT_EQ(ball.image, 0u);
    const Vector3 at = camera->WorldToScreenPoint({1, 0, 2});
    // Half the view is 30°, so 10 units away it is 10 · tan 30° ≈ 5.77 units high. 960 pixels then
    // cover about 11.55 units, and a ball 0.5 across takes about 41.6 pixels.
    const float diameter = 0.5f * 960 / (2 * 10 * std::tan(30 * Mathf::kDeg2Rad));
    // The body spans the diameter.
    EXPECT_NEAR(ball.Centre().x, at.x, diameter * 0.2f);
    EXPECT_NEAR(ball.Centre().y, 960 - at.y, diameter * 0.2f);
    // With a diameter of 41.6 this accepts widths from about 29 to 54 pixels, enough for a soft
    // rim but not for a wrong scale.
    EXPECT_NEAR(ball.right - ball.left, diameter, diameter * 0.3f);
    // Lit: some of it brighter than the colour, some darker, and the colour's hue throughout the body.
    const auto brighter =
        std::count_if(ball.colors.begin(), ball.colors.end(), [&](Color c) { return c.g > red.g; });
    // The alpha condition keeps see-through vertices out of the count, so only shading on the
    // solid body passes as darker. Red has to fall below 0.8 · 232/255, about 0.73.
    const auto darker = std::count_if(ball.colors.begin(), ball.colors.end(),
                                      [&](Color c) { return c.a > 0.9f && c.r < red.r * 0.8f; });
    // Brightness was read from green, which starts at 65 of 255 and has room to rise, where red at
    // 232 is nearly full.
    EXPECT_GT(brighter, 0);
    EXPECT_GT(darker, 0);
}

// Covers three textures: one whose file loads, one with only a name, and one whose file fails to
// load. All three meshes must still draw, the last two with image 0.
TEST_F(SceneDrawerTest, TexturesDrawTheirFileOrAFlatShapeWithout) {
    TopCamera();
    MeshRenderer* quad = Mesh("Quad", {0, 0, 0}, {0.5f, 0.5f, 1}, Color::White());
    quad->transform->SetEulerAngles({90, 0, 0}); // lying flat, read from above
    quad->GetMaterial()->SetMainTexture(Picture("/pictures/digit.svg"));
    MeshRenderer* nameOnly = Mesh("Quad", {1, 0, 0}, {0.5f, 0.5f, 1}, Color::Red());
    nameOnly->transform->SetEulerAngles({90, 0, 0});
    // Without a path there is nothing to load, which is why only two requests are expected below
    // for three meshes.
    auto byName = std::make_shared<Texture>();
    byName->name = "Digits/2";
    nameOnly->GetMaterial()->SetMainTexture(byName);
    MeshRenderer* unreadable = Mesh("Plane", {-1, 0, 0}, {0.5f, 1, 0.5f}, Color::Green());
    unreadable->GetMaterial()->SetMainTexture(Picture("/pictures/missing.svg"));
    DrawWorld(world, painter);

    ASSERT_EQ(painter.shapes.size(), 3u);
    std::vector<ImageId> images;
    for (const auto& shape : painter.shapes)
        images.push_back(shape.image);
    // Sorting the ids takes the draw order out of this check. The requests are still compared in
    // order: the picture 1 unit to the side is farther from the camera, so it is asked for before
    // the one in the middle.
    std::sort(images.begin(), images.end());
    EXPECT_EQ(images, (std::vector<ImageId>{0, 0, 7}));
    // About 42 pixels on screen: asked for at the next power of two, keeping its own shape.
    EXPECT_EQ(painter.loads,
              (std::vector<std::string>{"/pictures/missing.svg 64x0", "/pictures/digit.svg 64x0"}));
}

// A number lying flat on something that turns (the ball in the cannon) reads upright on the
// screen: whatever the turn, each digit lies where and as it lies unturned.
TEST_F(SceneDrawerTest, FlatDigitsStayUprightWhateverTheirHolderTurns) {
    TopCamera();
    GameObject* holder = world.CreateGameObject("Holder");
    holder->transform->SetPosition({1, 0, 2});
    GameObject* number = world.CreateGameObject("Number");
    number->transform->SetParent(holder->transform, false);
    // The digits sit 0.15 to either side of the holder's centre. Number adds no offset of its own,
    // so an uncorrected turn would swing both digits around that centre.
    for (const auto& [x, color] : {std::pair{-0.15f, Color::Red()}, {0.15f, Color::Green()}}) {
        GameObject* digit = world.CreateGameObject("Digit");
        digit->transform->SetParent(number->transform, false);
        digit->transform->SetLocalPosition({x, 0, 0});
        digit->transform->SetLocalEulerAngles({90, 0, 0});
        digit->transform->SetLocalScale({0.2f, 0.3f, 1});
        digit->AddComponent<MeshRenderer>("Quad")->SetSharedMaterial(
            std::make_shared<Material>("Digit", color));
    }
    // Each digit's corners, told apart by their colour.
    const auto corners = [&](float turn) {
        holder->transform->SetEulerAngles({0, turn, 0});
        // The painter adds to shapes on each draw, so without this the shapes of an earlier turn
        // would be read again.
        painter.shapes.clear();
        DrawWorld(world, painter);
        // Filed by colour, red as 0 and green as 1, rather than by draw order, since a turn could
        // change which digit is farther away and therefore drawn first. Points keep their vertex
        // order, so corners can be compared by index.
        std::vector<std::vector<Vector2>> byDigit(2);
        for (const RecordingPainter::Shape& shape : painter.shapes)
            byDigit[shape.colors.front().r > 0.5f ? 0 : 1] = shape.points;
        return byDigit;
    };
    const std::vector<std::vector<Vector2>> unturned = corners(0);
    // Both sizes must hold before the corners are indexed; a digit that was not drawn leaves an
    // empty list.
    ASSERT_EQ(unturned[0].size(), 4u);
    ASSERT_EQ(unturned[1].size(), 4u);
    // Guards against a false pass in which both digits are drawn on one spot. They are 0.3 units
    // apart, about 25 pixels at this height.
    EXPECT_GT(Vector2::Distance(unturned[0][0], unturned[1][0]), 10) << "two places";
    // Uncorrected, 90 would put one digit above the other on the screen and 180 would swap them.
    // Each corner may stray by less than half a pixel.
    for (const float turn : {35.0f, 90.0f, 180.0f, 250.0f}) {
        const std::vector<std::vector<Vector2>> turned = corners(turn);
        for (size_t digit = 0; digit < 2; ++digit) {
            ASSERT_EQ(turned[digit].size(), 4u) << turn;
            for (size_t corner = 0; corner < 4; ++corner)
                EXPECT_LT(Vector2::Distance(turned[digit][corner], unturned[digit][corner]), 0.5f)
                    << "turn " << turn << ", digit " << digit << ", corner " << corner;
        }
    }
}

TEST_F(SceneDrawerTest, WhatLiesHigherDrawsOverAWideFloorNearerTheCamera) {
    TopCamera();
    // The floor's middle is nearer the camera than the ball off to its side.
    Mesh("Sphere", {3, 0, 3}, Vector3::One() * 0.5f, Color::Red());
    // From the eye at (0, 10, 0) the floor's middle is 10 away and the ball √118 ≈ 10.9. Sorting
    // by distance alone would draw the ball first and let the floor cover it; attach order would
    // do the same.
    Mesh("Plane", {0, 0, 0}, {8, 1, 12}, Color::Green());
    GameObject* gutter = world.CreateGameObject("Gutter");
    auto* line = gutter->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vector3>{{-3, 0.01f, 3}, {3, 0.01f, 3}});
    DrawWorld(world, painter);

    ASSERT_EQ(painter.shapes.size(), 3u);
    EXPECT_EQ(painter.shapes[0].colors[0], Color::Green());
    EXPECT_GT(painter.shapes[2].right - painter.shapes[2].left, 0);
    // The gutter is 6 units long, about 500 pixels, and the ball about 42, so a width under 60 can
    // only be the ball. The expected order is floor, gutter, ball.
    EXPECT_LT(painter.shapes[2].right - painter.shapes[2].left, 60); // the ball, not the gutter
}

// Among things of the same layer, order and queue whose surfaces lie as deep, the farther from
// the camera draws first, and of two in the same place the one attached first; a lower sorting
// order comes before all of them, and a surface higher up after them, however far it is.
TEST_F(SceneDrawerTest, EqualDepthsDrawFarthestFirstThenInAttachOrder) {
    TopCamera();
    // Each plane has a colour of its own, so the list of first-vertex colours below names the
    // planes in draw order.
    const Color raised{0.1f, 0.2f, 0.3f}, sameFirst{0.2f, 0.3f, 0.4f}, far{0.3f, 0.4f, 0.5f},
        sameSecond{0.4f, 0.5f, 0.6f}, under{0.5f, 0.6f, 0.7f};
    // Attached first and about 10.7 from the eye, against 10 for the planes in the middle, so by
    // distance or attach order it would come before them. Only its height puts it last.
    Mesh("Plane", {5, 0.5f, 0}, Vector3::One(), raised);
    Mesh("Plane", {0, 0, 0}, Vector3::One(), sameFirst);
    Mesh("Plane", {4, 0, 0}, Vector3::One(), far); // across the view: as deep
    Mesh("Plane", {0, 0, 0}, Vector3::One(), sameSecond);
    // Attached last and in the same place as two others, so only the sorting order of -1 can bring
    // it to the front of the list.
    Mesh("Plane", {0, 0, 0}, Vector3::One(), under)->sortingOrder = -1;
    DrawWorld(world, painter);

    std::vector<Color> drawn;
    for (const RecordingPainter::Shape& shape : painter.shapes)
        drawn.push_back(shape.colors.at(0));
    EXPECT_EQ(drawn, (std::vector<Color>{under, far, sameFirst, sameSecond, raised}));
}

TEST_F(SceneDrawerTest, FadedOutMaterialsAndEmptyLinesDrawNothing) {
    TopCamera();
    // The colour itself is opaque white, so the _Opacity value alone has to suppress the sphere.
    Mesh("Sphere", {0, 0, 0}, Vector3::One(), Color::White())->GetMaterial()->SetFloat("_Opacity", 0);
    // A single position gives no segment to draw, so the line must produce no call at all, not
    // even an empty one.
    world.CreateGameObject("Line")->AddComponent<LineRenderer>()->SetPositions(
        std::vector<Vector3>{{1, 0, 1}});
    DrawWorld(world, painter);
    EXPECT_TRUE(painter.shapes.empty());
}

// No camera is created here: the canvas draws without one. The panel checks placement and alpha,
// and the label inside it checks what a child takes over from its parent.
TEST_F(SceneDrawerTest, UIIsPlacedByItsCanvasWithItsGroupsAlpha) {
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // 540/1080 and 960/1920 are both 0.5, so the scale is the same whichever side the scaler goes
    // by.
    root->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920}; // half a unit per pixel
    GameObject* panel = world.CreateGameObject("Panel", root->transform);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({100, 400}); // right of and above the middle
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* image = panel->AddComponent<Image>();
    image->color = Color(1, 0, 0, 0.8f);
    GameObject* labelObject = world.CreateGameObject("Label", panel->transform);
    // Stretched over its parent, the label must get the panel's own box, 100 pixels wide from x =
    // 270.
    labelObject->AddComponent<RectTransform>()->Stretch();
    Text* text = labelObject->AddComponent<Text>();
    text->text = "Level";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleRight;
    DrawWorld(world, painter);

    ASSERT_EQ(painter.shapes.size(), 1u);
    const RecordingPainter::Shape& shape = painter.shapes[0];
    // Canvas (100, 400) is pixel (270 + 50, 480 - 200), y down; 200 × 100 units are 100 × 50 pixels.
    EXPECT_NEAR(shape.left, 270, 0.5f);
    // The panel's centre is at pixel (320, 280); half its size, 50 by 25, on each side gives 270
    // to 370 across and 255 to 305 down.
    EXPECT_NEAR(shape.right, 370, 0.5f);
    EXPECT_NEAR(shape.top, 255, 0.5f);
    EXPECT_NEAR(shape.bottom, 305, 0.5f);
    // The image's own alpha times the group's: 0.8 · 0.5 = 0.4.
    EXPECT_FLOAT_EQ(shape.colors[0].a, 0.4f);
    ASSERT_EQ(painter.labels.size(), 1u);
    const RecordingPainter::Label& label = painter.labels[0];
    EXPECT_EQ(label.text, "Level");
    EXPECT_NEAR(label.box.x, 270, 0.5f);
    EXPECT_NEAR(label.box.width, 100, 0.5f);
    // The canvas scale applies to the font too: 60 · 0.5 = 30 pixels.
    EXPECT_NEAR(label.sizePx, 30, 0.01f);
    // The single MiddleRight anchor has to arrive as two separate settings, one for each
    // direction.
    EXPECT_EQ(label.align, TextAlign::Right);
    EXPECT_EQ(label.verticalAlign, TextVAlign::Middle);
    // The label has no group of its own, so this 0.5 comes down from the panel's.
    EXPECT_FLOAT_EQ(label.color.a, 0.5f);
}

} // namespace
} // namespace Engine

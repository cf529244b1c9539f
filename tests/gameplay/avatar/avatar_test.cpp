// The contestant figure and its dressing: parts, skinning, atlases and what ChangeSkin
// puts on a figure for a skin in an outfit.
#include <gtest/gtest.h>

#include <set>

#include "data/log_capture.h"
#include "engine/anim/skeleton.h"
#include "engine/render/components.h"
#include "gameplay/avatar/avatar_figure.h"
#include "gameplay/avatar/avatar_look.h"
#include "gameplay/avatar/avatar_portrait.h"
#include "gameplay/avatar/avatar_texture.h"
#include "gameplay/avatar/bone_palette.h"
#include "gameplay/avatar/figure_mesh.h"
#include "gameplay/avatar/skin_dressing.h"
#include "gameplay/gameplay_world.h"

using namespace Quorrel;
using eng::MeshRenderer;
using eng::SceneObject;

namespace {

// Picks a part by name prefix and only among renderers, so the bone that is also called "Head" is
// passed over in favour of the mesh below it. The first match wins, and the result is null when no
// renderer matches.
MeshRenderer* part(const SceneObject& root, std::string_view prefix) {
    std::vector<MeshRenderer*> all;
    root.getAllInChildren(all, true);
    for (MeshRenderer* r : all)
        if (std::string_view(r->object()->name()).starts_with(prefix)) return r;
    return nullptr;
}

// Compares red, green and blue apart and leaves alpha out. The default tolerance lets a channel be
// one 8-bit step off (1/255) but not two, which absorbs rounding between float colours and stored
// pixels.
bool sameColor(const eng::Color& a, const eng::Color& b, float tol = 1.5f / 255) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// GoogleTest builds a new fixture object for each test, so each test gets its own world and no
// figure is carried over from another.
struct AvatarTest : ::testing::Test {
    gameplay_test::World world;
};

} // namespace

TEST_F(AvatarTest, FigureHasTheNamedPartsOnTheirBonesWithinTheTriangleBudget) {
    Character* c = world.spawn();
    ASSERT_NE(c, nullptr);
    SceneObject* figure = c->figure();
    MeshRenderer* body = part(*figure, parts::Body);
    MeshRenderer* head = part(*figure, "Head");
    MeshRenderer* hair = part(*figure, parts::HairPrefix);
    MeshRenderer* bib = part(*figure, parts::Bib);
    // An assertion rather than an expectation, because the lines below dereference all four parts.
    ASSERT_TRUE(body && head && hair && bib);
    // The skinned body hangs on the figure itself and is moved through its bone palette; the other
    // three parts hang on the one bone that carries them.
    EXPECT_EQ(body->object()->parent(), figure);
    EXPECT_EQ(head->object()->parent()->name(), "Head");
    EXPECT_EQ(hair->object()->parent()->name(), "Head");
    EXPECT_EQ(bib->object()->parent()->name(), "Chest");
    EXPECT_TRUE(body->mesh->skinned());
    EXPECT_TRUE(body->mesh->validate());

    // The budget covers the four parts together, not each mesh, so detail added to one has to be
    // paid for by the others.
    size_t triangles = 0;
    for (MeshRenderer* r : {body, head, hair, bib})
        triangles += r->mesh->triangleCount();
    EXPECT_GT(triangles, 300u);
    EXPECT_LT(triangles, 800u) << "a low-poly contestant, about 500 triangles";

    // Every body vertex rides one real bone with full weight.
    for (size_t i = 0; i < body->mesh->vertexCount(); ++i) {
        // The index must stay below the bone count because it is used directly to index the
        // palette, which holds one matrix per bone. The height test also relies on this single
        // full weight: it skins with the first bone and blends nothing.
        ASSERT_LT(body->mesh->boneIndices[i].x, eng::kHumanBoneCount);
        ASSERT_FLOAT_EQ(body->mesh->boneWeights[i].x, 1.0f);
    }
}

TEST_F(AvatarTest, HeadIsAboutAFifthOfTheHeightAndTheFigureStandsOnTheGround) {
    Character* c = world.spawn();
    // No refresh() is called in this test, so the palette read below is the one the frame left
    // behind.
    world.step();
    // The posed body's lowest and highest vertices (the renderer's bounds are looser).
    MeshRenderer* skinned = part(*c->figure(), parts::Body);
    // The box starts inside out, with its minimum far above its maximum, so the first vertex sets
    // both ends. Only y is filled in; x and z stay zero and are not read.
    eng::Aabb body{{0, 1e9f, 0}, {0, -1e9f, 0}};
    for (size_t i = 0; i < skinned->mesh->vertexCount(); ++i) {
        // The order matters: the palette matrix first takes the vertex from the bind pose to the
        // current pose in the object's space, then localToWorld takes it into the world.
        const eng::Mat4 m =
            skinned->object()->localToWorld() * skinned->bones[skinned->mesh->boneIndices[i].x];
        const float y = (m * eng::Vec4(skinned->mesh->positions[i], 1)).y;
        body.min.y = std::min(body.min.y, y);
        body.max.y = std::max(body.max.y, y);
    }
    const eng::Aabb head = part(*c->figure(), "Head")->worldBounds();
    // Hair may or may not rise above the skull, so the crown is the higher of the two.
    const float top = std::max(head.max.y, part(*c->figure(), parts::HairPrefix)->worldBounds().max.y);
    EXPECT_NEAR(body.min.y, 0.0f, 0.02f);
    const float height = top - body.min.y;
    EXPECT_GT(height, 1.7f);
    EXPECT_LT(height, 2.0f);
    // Hair counts towards the full height but not towards the head's own size. For a figure 1.8 m
    // tall the head must measure between about 0.31 m and 0.41 m.
    EXPECT_NEAR((head.max.y - head.min.y) / height, 0.2f, 0.03f);
}

TEST_F(AvatarTest, BonePaletteFollowsThePose) {
    Character* c = world.spawn();
    auto* skeleton = c->figure()->get<eng::Skeleton>();
    MeshRenderer* body = part(*c->figure(), parts::Body);
    // The palette is refreshed by hand because no frame runs in this test; without it the matrices
    // would not follow the pose being checked.
    body->object()->get<BonePalette>()->refresh();
    ASSERT_EQ(body->bones.size(), size_t(eng::kHumanBoneCount));
    // In the bind pose every palette matrix is the identity: the mesh is built where the
    // bones rest.
    for (const eng::Mat4& m : body->bones)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                ASSERT_NEAR(m[i][j], i == j ? 1.0f : 0.0f, 1e-4f);
    // Raising the right arm moves the hand's vertices up.
    skeleton->bone(eng::bones::UpperArmR)->setLocalEuler({0, 0, 90});
    // A second refresh is needed after the bone is turned, since the palette holds matrices worked
    // out from the pose at the time of the call.
    body->object()->get<BonePalette>()->refresh();
    const int arm = static_cast<int>(eng::HumanBone::UpperArmR);
    // A point in bind space at the elbow, 1.06 m up. An unchanged palette would leave it there, so
    // a result above 1.2 m means the arm matrix lifted it by at least 14 cm.
    const eng::Vec3 elbowVertex{0.265f, 1.06f, 0};
    const eng::Vec3 moved = eng::Vec3(body->bones[arm] * eng::Vec4(elbowVertex, 1));
    EXPECT_GT(moved.y, 1.2f);
}

TEST(AvatarAtlas, SwatchesCarryTheSkinAndThePatternCarriesTheOutfit) {
    // Outfit 0 is drawn for several skins, so each swatch is compared with the colours of that
    // skin's own look and not with one fixed set.
    for (int skin : {0, 13, 16, 20}) {
        const auto plain = drawOutfitAtlas(skin, 0);
        const SkinLook look = skinLook(skin);
        EXPECT_TRUE(sameColor(sampleImage(*plain, atlas::kSkin.centre()), look.skin)) << skin;
        EXPECT_TRUE(sameColor(sampleImage(*plain, atlas::kHair.centre()), look.hair)) << skin;
        EXPECT_TRUE(sameColor(sampleImage(*plain, atlas::kSuit.centre()), look.suit)) << skin;
        // Sampled close to the edge of the face, at 0.08 of its height, where no feature covers
        // the skin colour.
        EXPECT_TRUE(sameColor(sampleImage(*plain, atlas::kFace.at(0.5f, 0.08f)), look.skin))
            << "the face's rim is skin";
        // Plain: the suit colour with the trim down the sides (u = 1/4).
        EXPECT_TRUE(sameColor(sampleImage(*plain, atlas::kPattern.at(0.1f, 0.5f)), look.suit));
        EXPECT_TRUE(sameColor(sampleImage(*plain, atlas::kPattern.at(0.25f, 0.5f)), look.trim));
    }
    // Every outfit draws a different pattern on the same skin, and the face stays.
    std::vector<std::shared_ptr<eng::Image>> outfits;
    for (int o = 0; o < kOutfitLooks; ++o)
        outfits.push_back(drawOutfitAtlas(13, o));
    for (int a = 0; a < kOutfitLooks; ++a)
        for (int b = a + 1; b < kOutfitLooks; ++b) {
            // Counts differing samples over the left half of the atlas, taking every second pixel
            // both ways, so 200 samples stand for roughly 800 pixels. Only red is compared; a
            // change in green or blue alone does not count.
            int differing = 0;
            for (int y = 0; y < atlas::kSize; y += 2)
                for (int x = 0; x < atlas::kSize / 2; x += 2)
                    differing += outfits[a]->pixel(x, y)[0] != outfits[b]->pixel(x, y)[0];
            EXPECT_GT(differing, 200) << "outfits " << a << " and " << b << " look alike";
            // Compared exactly, without the tolerance used for swatches: the outfit must have no
            // influence on the face.
            EXPECT_EQ(sampleImage(*outfits[a], atlas::kFace.centre()),
                      sampleImage(*outfits[b], atlas::kFace.centre()));
        }
    // The face has dark eyes either side of the middle.
    const eng::Color eye =
        sampleImage(*outfits[0], atlas::kFace.at(0.5f - 22.0f / 128 - 1.5f / 128, 0.5f + 4.0f / 128));
    // The probe sits 23.5/128 to one side of the middle, at about u = 0.316, and just off half
    // height. The three channels must add up to less than 0.5, an average below 0.17 each.
    EXPECT_LT(eye.r + eye.g + eye.b, 0.5f);
}

TEST(AvatarAtlas, BibShowsTheNumberInThreeDigits) {
    // 1456 is chosen because its last three digits are 456, so its plate has to match the second
    // one pixel for pixel.
    const auto seven = drawBibPlate(7), other = drawBibPlate(456), wrapped = drawBibPlate(1456);
    // Counts dark pixels over the full height between two columns, x1 excluded, so neighbouring
    // ranges such as 20 to 50 and 50 to 80 share no pixel.
    auto inkIn = [](const eng::Image& img, int x0, int x1) {
        int dark = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = x0; x < x1; ++x)
                dark += img.pixel(x, y)[0] < 60;
        return dark;
    };
    const eng::Image& s = *seven;
    // "007": three glyph columns inked (zeros and a seven), the plate white around them.
    EXPECT_GT(inkIn(s, 20, 50), 100);
    EXPECT_GT(inkIn(s, 50, 80), 100);
    // The limit is lower than for the zeros because a seven has less ink.
    EXPECT_GT(inkIn(s, 80, 110), 60);
    EXPECT_EQ(s.pixel(12, 32)[0], 255);
    // Shows first that different numbers give different plates; without it the equality below
    // could hold for plates that are all the same.
    EXPECT_NE(s.rgba, other->rgba);
    EXPECT_EQ(other->rgba, wrapped->rgba) << "numbers show their last three digits";
}

TEST(AvatarLook, ResourcePathsNameSkinAndOutfit) {
    EXPECT_EQ(skinIdFromPath("Skins/Skin_13/Outfit_2"), 13);
    EXPECT_EQ(outfitIdFromPath("Skins/Skin_13/Outfit_2"), 2);
    // The leading zero is dropped and the number is read as decimal.
    EXPECT_EQ(skinIdFromPath("Characters/Skin_07"), 7);
    // "Skins" in the path must not pass for a skin number, and an outfit alone gives no skin.
    EXPECT_EQ(skinIdFromPath("Skins/Outfit_2"), std::nullopt);
    // The marker without digits after it gives no value rather than outfit 0, which is a real
    // outfit.
    EXPECT_EQ(outfitIdFromPath("Skins/Skin_13/Outfit_"), std::nullopt);
}

// Dressing: what a skin in an outfit puts on the figure.
struct DressCase {
    int skin;
    int outfit;
};
// AvatarTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class DressingTest : public AvatarTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(DressingTest, ChangeSkinCopiesThePartsAndPutsTheOutfitTexture) {
    const DressCase k = GetParam();
    const Data::SkinConfig& skin = gameplay_test::authoredSkins().GetSkin(k.skin);
    // Stops the case if the table answers with another skin, since each check below would then
    // compare against the wrong look.
    ASSERT_EQ(skin.id, k.skin);
    Character* c = world.spawn();
    SceneObject& viewer = *c->object();
    ASSERT_TRUE(SkinDressing::ChangeSkin(viewer, skin, k.outfit));

    const SceneObject* origin = eng::Resources::global().loadTemplate(skin.bodyTemplate);
    ASSERT_NE(origin, nullptr);
    // The textures are compared by pointer further down, which works because asking the shared
    // store for the same path yields the same image object.
    const auto outfitTexture =
        AvatarTextures::global().get(skin.outfitConfigs[size_t(k.outfit)].outfitTexture);
    MeshRenderer* body = part(viewer, parts::Body);
    MeshRenderer* hair = part(viewer, parts::HairPrefix);
    MeshRenderer* head = part(viewer, "Head");
    const MeshRenderer* tBody = part(*origin, parts::Body);
    const MeshRenderer* tHair = part(*origin, parts::HairPrefix);

    // Meshes are shared with the template by pointer, while materials are not, as the checks
    // further down show.
    EXPECT_EQ(body->mesh, tBody->mesh);
    EXPECT_EQ(hair->mesh, tHair->mesh);
    EXPECT_EQ(body->material->texture, outfitTexture);
    // The body takes the outfit texture in any case; hair and head take it only when isUseHead is
    // set and otherwise show the texture of the template's own part.
    EXPECT_EQ(hair->material->texture, skin.isUseHead ? outfitTexture : tHair->material->texture);
    EXPECT_EQ(head->material->texture,
              skin.isUseHead ? outfitTexture : part(*origin, "Head")->material->texture);
    // What the figure shows: the skin's colours, the outfit's pattern.
    EXPECT_TRUE(
        sameColor(sampleImage(*body->material->texture, atlas::kSkin.centre()), skinLook(k.skin).skin));
    // Compares every pixel with a freshly drawn atlas, which ties the texture path in the skin
    // table to the right pair of skin and outfit numbers.
    EXPECT_EQ(body->material->texture->rgba, drawOutfitAtlas(k.skin, k.outfit)->rgba);
    // The figure's materials are its own: the template stays as it was.
    EXPECT_NE(body->material, tBody->material);
    // Writes to the figure's material and then reads the template's. A shared material would turn
    // the template red, and with it figures dressed from it later.
    body->material->color = eng::Color::rgb(0xff0000);
    EXPECT_EQ(tBody->material->color, eng::Color{});
    // The bib is not part of the skin.
    EXPECT_EQ(part(viewer, parts::Bib)->material->texture, AvatarTextures::global().bib(0));
}

// The cases use each outfit from 0 to 5 once, so every index is looked up through some skin's
// outfit list.
INSTANTIATE_TEST_SUITE_P(SkinsAndOutfits, DressingTest,
                         ::testing::Values(DressCase{13, 0}, DressCase{13, 3}, DressCase{1, 2},
                                           DressCase{8, 5}, DressCase{20, 1}, DressCase{16, 4}));

// Both figures are dressed before either is checked, so a material shared between them would show
// the second skin on the first figure.
TEST_F(AvatarTest, DressingTwoFiguresKeepsThemApart) {
    Character* a = world.spawn();
    Character* b = world.spawn({2, 0, 0});
    const auto& table = gameplay_test::authoredSkins();
    SkinDressing::ChangeSkin(*a->object(), table.GetSkin(14), 1);
    SkinDressing::ChangeSkin(*b->object(), table.GetSkin(17), 2);
    EXPECT_EQ(part(*a->object(), parts::Body)->material->texture, AvatarTextures::global().atlasFor(14, 1));
    EXPECT_EQ(part(*b->object(), parts::Body)->material->texture, AvatarTextures::global().atlasFor(17, 2));
    EXPECT_NE(part(*a->object(), parts::HairPrefix)->mesh, part(*b->object(), parts::HairPrefix)->mesh)
        << "spiky and mohawk hair are different meshes";
}

TEST_F(AvatarTest, BadOutfitIndexDressesTheFirstOutfitAndMissingTemplateChangesNothing) {
    Character* c = world.spawn();
    // A copy, because the template path is overwritten below and the shared table must keep its
    // own.
    Data::SkinConfig skin = gameplay_test::authoredSkins().GetSkin(15);
    {
        // The inner block ends this capture before the second one starts, so each check reads the
        // messages of its own calls.
        LogCapture log;
        EXPECT_TRUE(SkinDressing::ChangeSkin(*c->object(), skin, 9));
        EXPECT_TRUE(log.contains("no outfit 9"));
        EXPECT_EQ(part(*c->object(), parts::Body)->material->texture,
                  AvatarTextures::global().get(skin.outfitConfigs[0].outfitTexture));
        // An index below zero is accepted in the same way as one past the end.
        EXPECT_TRUE(SkinDressing::ChangeSkin(*c->object(), skin, -1));
    }
    const auto before = part(*c->object(), parts::Body)->material;
    skin.bodyTemplate = "Characters/NoSuchSkin";
    LogCapture log;
    // Outfit 0 is valid here, so the missing template is the only reason for the refusal.
    EXPECT_FALSE(SkinDressing::ChangeSkin(*c->object(), skin, 0));
    EXPECT_TRUE(log.contains("NoSuchSkin"));
    // The same material object must still be in place: the failure comes before anything on the
    // figure is replaced.
    EXPECT_EQ(part(*c->object(), parts::Body)->material, before);
}

TEST_F(AvatarTest, SetMeshRenderStopsWhenAPartIsMissing) {
    Character* c = world.spawn();
    // An object with no children, used once as the source and once as the target, because a part
    // may be missing on either side.
    SceneObject bare("Bare");
    const auto tex = AvatarTextures::global().atlasFor(12, 1);
    // The figure to dress comes first and the origin second; here the origin has no hair. The next
    // call turns this round and leaves the target without a body.
    EXPECT_FALSE(SkinDressing::SetMeshRender(*c->object(), bare, parts::HairPrefix, tex, true));
    EXPECT_FALSE(SkinDressing::SetSkinnedMeshRenderer(bare, *c->object(), parts::Body, tex));
    // "Head" is also the bone's name; only the part with a renderer is dressed.
    const SceneObject* origin = eng::Resources::global().loadTemplate("Characters/Skin_12");
    EXPECT_TRUE(SkinDressing::SetMeshRender(*c->object(), *origin, "Head", tex, true));
    EXPECT_EQ(part(*c->object(), "Head")->material->texture, tex);
}

TEST_F(AvatarTest, BibNumberIsTheFiguresOwn) {
    Character* a = world.spawn();
    Character* b = world.spawn();
    // Only one of two figures spawned alike gets a number; the other must keep the plate for 0, so
    // the bib's material cannot be shared.
    a->SetBibNumber(456);
    EXPECT_EQ(part(*a->object(), parts::Bib)->material->texture, AvatarTextures::global().bib(456));
    EXPECT_EQ(part(*b->object(), parts::Bib)->material->texture, AvatarTextures::global().bib(0));
}

TEST(AvatarPortrait, APictureShowsTheFiguresOwnHairAndTracksuit) {
    // Its silhouette's top is where the skin's own hair mesh reaches, style by style, so
    // a picture and the model it stands for can never wear different hair.
    const PortraitView view{.width = 160, .height = 160, .bottom = 0.98f, .top = 1.9f, .yaw = 0};
    // 160 pixels over 0.92 m, about 174 pixels per metre.
    const float pxPerMetre = view.height / (view.top - view.bottom);
    // Has to be kept equal to the standing height of the head bone, because the expected outline
    // is worked out from the bare hair and head meshes, whose bounds are relative to that bone.
    constexpr float headY = 1.45f; // the Head bone standing: 0.80 + 0.12 + 0.20 + 0.24 + 0.09
    std::vector<int> tops;
    for (int32_t skin = 0; skin < kSkinLooks; ++skin) {
        const auto img = paintPortrait(skin, 0, view);
        int first = -1;
        // Scans from the top row down. The break leaves only the inner loop; the test on first in
        // the outer condition ends the scan once an opaque pixel is found.
        for (int y = 0; y < img->height && first < 0; ++y)
            for (int x = 0; x < img->width; ++x)
                if (img->pixel(x, y)[3] > 128) {
                    first = y;
                    break;
                }
        const float hairTop = headY + buildHairMesh(skinLook(skin).hairStyle)->bounds().max.y;
        const float headTop = headY + buildHeadMesh()->bounds().max.y;
        // Row 0 lies at view.top, so a height becomes a row by its distance below that. Hair
        // reaching 1.80 m gives 0.10 m times 174, or about row 17.
        const float expected = (view.top - std::max(hairTop, headTop)) * pxPerMetre;
        // Hair that rises out of the frame is expected at row 0. The tolerance of three rows is a
        // little under 2 cm.
        EXPECT_NEAR(first, std::max(0.0f, expected), 3) << "skin " << skin;
        tops.push_back(first);
    }
    EXPECT_GT(std::set<int>(tops.begin(), tops.end()).size(), 3u) << "every style has its own outline";

    // The tracksuit's pattern is on it: a striped outfit's chest changes colour row after
    // row, the plain one's much less.
    const auto bands = [](int32_t outfit) {
        // 250 pixels over 2 m give 125 pixels per metre, enough to keep the stripes apart.
        const auto img =
            paintPortrait(13, outfit, {.width = 200, .height = 250, .bottom = -0.02f, .top = 1.98f});
        int changes = 0;
        const int x = img->width / 2 + 20; // beside the zip and the bib
        // Rows 87 to 136, which is from about 1.28 m down to 0.89 m. Reading y + 1 stays well
        // inside the image.
        for (int y = img->height * 35 / 100; y < img->height * 55 / 100; ++y) {
            const uint8_t *a = img->pixel(x, y), *b = img->pixel(x, y + 1);
            // A change counts when the three channel differences add up to more than 60, so soft
            // shading from row to row is left out and sharp stripe edges remain.
            changes += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
        }
        return changes;
    };
    EXPECT_GE(bands(1), 4);        // the stripes
    EXPECT_LT(bands(0), bands(1)); // a plain suit
}

// The authored candies' geometry: outlines the meshing can fan from their centre, grooves
// that follow them closely, and a shape collider that stays clear of the groove's middle.
#include <gtest/gtest.h>

#include "data/tables/game_play_config.h"
#include "engine/core/scene.h"
#include "modes/dalgona/candy_shapes.h"
#include "modes/dalgona/dalgona_mode.h"

using namespace Dalgona_Candy;

// Runs each check once per authored candy, with the parameter as the index into AuthoredShapes().
class AuthoredShape : public testing::TestWithParam<size_t> {
  protected:
    const CandyShape& shape() const { return AuthoredShapes()[GetParam()]; }
};

TEST_P(AuthoredShape, IsStarShapedAboutItsCentreAndInsideTheDisc) {
    const Outline& o = shape().outline;
    EXPECT_TRUE(IsStarShaped(o)) << shape().name;
    EXPECT_TRUE(Contains(o, o.centre));
    // Measured from the origin, the disc's middle, and not from the outline's own centre; two
    // groove widths must remain between shape and rim.
    for (const eng::Vec2& p : o.points)
        EXPECT_LT(glm::length(p), CandyDims::discRadius - 2 * CandyDims::grooveWidth) << shape().name;
}

TEST_P(AuthoredShape, GroovePiecesLieOnTheOutlineEndToEndWithoutGaps) {
    const Outline& o = shape().outline;
    const std::vector<GrooveSegment> pieces = GrooveLayout(o, CandyDims::pieceLength);
    ASSERT_GE(pieces.size(), 80u) << shape().name;
    float covered = 0;
    for (const GrooveSegment& g : pieces) {
        EXPECT_LT(DistanceToOutline(o, g.centre), 0.002f) << shape().name;
        EXPECT_LE(g.length, CandyDims::pieceLength + 1e-4f);
        covered += g.length;
    }
    // Overlapping pieces would push the sum above the perimeter and gaps would pull it below, so
    // the 2 percent band catches both.
    EXPECT_NEAR(covered, Perimeter(o), 0.02f * Perimeter(o)) << shape().name;
    // Every point of the outline is within half a piece of some piece's centre line.
    const size_t n = o.points.size();
    for (size_t i = 0; i < n; ++i)
        for (float t : {0.0f, 0.37f, 0.71f}) {
            // The modulo joins the last point to the first, so the closing edge is sampled as
            // well.
            const eng::Vec2 p = o.points[i] + (o.points[(i + 1) % n] - o.points[i]) * t;
            float best = 1e9f;
            for (const GrooveSegment& g : pieces)
                best = std::min(best, glm::length(p - g.centre));
            // The distance is to a piece's centre, so a point at a piece's end is already half a
            // length away; the other quarter is slack for bends and shorter pieces.
            EXPECT_LE(best, CandyDims::pieceLength * 0.75f) << shape().name << " edge " << i;
        }
}

// A positive offset lies outside the outline and a negative one inside. The three offsets are the
// groove's outer edge, its inner edge and the shape collider's edge, each sampled over a full
// turn.
TEST_P(AuthoredShape, EdgePointsKeepTheirDistanceFromTheOutline) {
    const Outline& o = shape().outline;
    for (float offset :
         {CandyDims::grooveWidth * 0.5f, -CandyDims::grooveWidth * 0.5f, -CandyDims::colliderInset})
        for (float a : SampleAngles(o, 0, 6.2831853f, offset)) {
            const eng::Vec2 p = EdgePoint(o, a, offset);
            EXPECT_NEAR(DistanceToOutline(o, p), std::fabs(offset), 1e-3f) << shape().name << " at " << a;
            EXPECT_EQ(Contains(o, p), offset < 0) << shape().name << " at " << a;
        }
}

INSTANTIATE_TEST_SUITE_P(Candies, AuthoredShape, testing::Range<size_t>(0, 4),
                         [](const auto& p) { return AuthoredShapes()[p.param].name; });

// The order matters as much as the names, because candies are chosen by index: 2 has to stay the
// star.
TEST(CandyShapes, FourCandiesCircleTriangleStarUmbrella) {
    std::vector<std::string> names;
    for (const auto& s : AuthoredShapes())
        names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Circle", "Triangle", "Star", "Umbrella"}));
}

TEST(CandyTable, TheShippedRowIsReadyAndNamesTheRegisteredScene) {
    // Must come before the registry lookup at the end, which finds only scenes already registered.
    Dalgona_Candy::Register();
    // Starts as a failure value, so the check below passes only if Load really reports success.
    TableStatus status = TableStatus::Missing;
    const GamePlayConfigs t = GamePlayConfigs::Load(QUORREL_SOURCE_DIR "/assets", &status);
    ASSERT_EQ(status, TableStatus::Loaded);
    const auto index = t.IndexOf(ModeName::SugarHoneyCombs);
    ASSERT_TRUE(index.has_value());
    const GamePlayConfig& row = t.Items[*index];
    EXPECT_TRUE(row.isReady);
    EXPECT_EQ(row.sceneName, Dalgona_Candy::kSceneName);
    EXPECT_TRUE(eng::SceneRegistry::global().has(row.sceneName));
}

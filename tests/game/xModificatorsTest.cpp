/*
 * Checks that a reset clears an object's local position, rotation and scale while its size and
 * anchors stay as they were.
 */
#include <gtest/gtest.h>

#include "KitSceneFixture.h"
#include "game/Quillmark/Libs/Transform/xModificators.h"

using Quillmark::Transform::xModificators;
using engine::Vector2;
using engine::Vector3;

namespace {

using xModificatorsTest = KitSceneFixture;

TEST_F(xModificatorsTest, ResetPutsTheObjectOnItsParentsPivotUnturnedAndUnscaled) {
    engine::GameObject& parent = At({400, 600, 0});
    engine::GameObject& o = At({30, 70, 4}, &parent);
    engine::RectTransform& t = o.transform();
    // Each value differs from its reset state, so a component left untouched would show.
    t.localEulerAngles = {10, 20, 30};
    t.localScale = {2, 3, 4};
    t.sizeDelta = {80, 40};

    xModificators::Reset(t);
    EXPECT_EQ(t.localPosition(), (Vector3{0, 0, 0}));
    // A local position of zero must also coincide with the parent in world space, here at (400,
    // 600, 0).
    EXPECT_EQ(t.position(), parent.transform().position());
    EXPECT_EQ(t.localEulerAngles, (Vector3{0, 0, 0}));
    EXPECT_EQ(t.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(t.sizeDelta, (Vector2{80, 40}));
    EXPECT_EQ(t.anchorMin, (Vector2{0, 0}));
}

}  // namespace

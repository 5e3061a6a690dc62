/*
 * Stacks children by overwriting their vertical anchors and position, keeping a running offset
 * from the top edge.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    float top = paddingTop;
    for (const auto& child : gameObject().children()) {
        if (child->IsDestroyed() || !child->activeSelf()) continue;
        RectTransform& t = child->transform();
        t.anchorMin.y = 1;
        t.anchorMax.y = 1;
        const float height = t.sizeDelta.y;
        // Places the pivot, measured from the bottom: top 10, height 40, pivot 0.5 give -30.
        t.anchoredPosition.y = -(top + height * (1 - t.pivot.y));
        top += height + spacing;
    }
}

}  // namespace engine

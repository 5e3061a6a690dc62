/*
 * Works out a cup's world x from its anchors and a copy of its belt's frame.
 */
#include "game/Controllers/Coffee/BeltFrame.h"

float BeltFrame::CupWorldX(const engine::RectTransform& cup) {
    const engine::RectTransform* belt = cup.parent();
    if (!belt) return cup.position().x;
    if (belt != belt_) {
        belt_ = belt;
        x_ = belt->position().x;
        scale_ = belt->lossyScale().x;
        width_ = belt->size().x;
    }
    const float px = -belt->pivot.x * width_;
    const float minX = px + cup.anchorMin.x * width_, maxX = px + cup.anchorMax.x * width_;
    // Width 800, belt pivot 0.5, both anchors 0 and anchoredPosition.x 100 give -400 + 100 = -300.
    const float local = minX + (maxX - minX) * cup.pivot.x + cup.anchoredPosition.x;
    return x_ + scale_ * local;
}

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine/SceneServices.h"
#include "engine/ui/Canvas.h"

// A scene with a canvas seen through a main camera of a chosen window size, and a capturing log.
// Objects are placed by their pivot at a canvas point.
class KitSceneFixture : public ::testing::Test {
protected:

    void Window(int width, int height) { camera.SetWindowSize(width, height); }

    engine::GameObject& At(engine::Vector3 canvasPoint, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene.CreateObject("Object", parent ? parent : &canvas);
        engine::RectTransform& t = o.transform();
        t.anchorMin = {0, 0};
        t.anchorMax = {0, 0};
        t.anchoredPosition = {canvasPoint.x, canvasPoint.y};
        t.localZ = canvasPoint.z;
        return o;
    }

    enginetest::SceneServices services;
    engine::CameraProjection& camera = services.camera;
    engine::Scene& scene = *services.scene;
    engine::GameObject& canvas = engine::Canvas::Create(scene).gameObject();
    std::shared_ptr<engine::CapturingLogSink>& log = services.log;
};

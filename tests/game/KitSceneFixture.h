#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"

// A scene with a canvas seen through a main camera of a chosen window size, and a capturing log.
// Objects are placed by their pivot at a canvas point.
class KitSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::CameraProjection::SetMain(&camera);
        scene.MakeCurrent();
        previousSink = engine::Log::SetSink(log);
    }
    void TearDown() override {
        engine::Log::SetSink(previousSink);
        engine::CameraProjection::SetMain(nullptr);
    }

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

    engine::CameraProjection camera{540, 960};
    engine::Scene scene;
    engine::GameObject& canvas = engine::Canvas::Create(scene).gameObject();
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();

private:
    std::shared_ptr<engine::LogSink> previousSink;
};

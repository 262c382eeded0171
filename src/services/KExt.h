// Four small conversions between 2D and 3D points.
#pragma once

#include "platform/engine/Math.h"

class KExt {
public:
    static Vector2 XY2(Vector3 p) { return {p.x, p.y}; }
    static Vector3 XY3(Vector3 p) { return {p.x, p.y, 0}; }
    static Vector3 AddX3(Vector3 p, float x) { return {p.x + x, p.y, p.z}; }
    static Vector2 AddX2(Vector2 p, float x) { return {p.x + x, p.y}; }
};

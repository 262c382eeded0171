// The kit's box of stateless helpers: string parsing and time formatting, random picks
// and shuffles, copies of templates, hierarchy searches, colour and geometry.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"

struct HsvColor {
    float h = 0, s = 0, v = 0, a = 1;  // h as a fraction of the full circle
};

class KLab {
public:
    // --- strings and time
    static std::vector<std::string> ParseString(const std::string& sourceText, const std::string& separator);
    static std::string TimeString(float time, int kol);
    static std::string StringFloat(const std::string& source);

    // --- random and lists
    static bool Rbool(float chance);
    static float GetRandValueInRange(Vector2 range);
    template <class T> static T RandomElement(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T> static void MixList(std::vector<T>& list) {
        // The partner is drawn from the whole list every time, on purpose: replays of
        // recorded games depend on this exact sequence of draws.
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int j = Random::Range(0, n);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
    static int FirstSubling(const std::vector<GameObject*>& list);

    // --- scene objects
    static GameObject* SpawnObj(const Prefab& obj, GameObject* parent, Vector3 pos, Vector3 scale, bool isLocal);
    static GameObject* SpawnObj(const GameObject& obj, GameObject* parent, Vector3 pos, Vector3 scale, bool isLocal);
    static GameObject* SpawnObj(const Prefab& obj, GameObject* parent);
    static GameObject* SpawnObj(const GameObject& obj, GameObject* parent);
    static GameObject* FindChildObj(GameObject* trans, const std::string& name);
    static void DestroyAllChild(GameObject* trans, GameObject* exceptObj);
    static GameObject* NearestTransformToPoint(const std::vector<GameObject*>& list, Vector3 point, float maxDist,
                                               bool isIgnorZ);

    // --- colour and geometry
    static Color Alpha(Color col, float alpha);
    static HsvColor HSV(Color color);
    static float AngleForTwoPoint(Vector2 a, Vector2 b, float dopAngle);
};

#pragma once
// The bounding-volume tree that queries walk: every collider in the world (each child of a
// body's compound on its own) in one flat, depth-first array of 32-byte boxes, with what a
// query needs of the collider beside it, so that a cast touches a few cache lines instead of
// Bullet's scattered broadphase nodes and objects. Rebuilt when colliders join or leave (and
// every so often, as moving bodies spread its boxes), refitted to where everything is before
// the queries of each frame and step.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/internal/BulletMath.h"

namespace br {

class Collider;

class QueryTree final {
public:
    struct Leaf {
        btTransform frame;  // the shape's frame in the world
        glm::vec3 scale;
        Collider* collider;
        const btCollisionObject* object;
        int child;  // in the object's compound, or -1
        uint32_t layerBit;
        bool trigger;
    };

    // Brings the boxes up to date with the colliders in the world; `membership` changes
    // whenever colliders join or leave it.
    void Refresh(const std::vector<Collider*>& colliders, uint64_t membership);

    // Visits, nearest box first, the colliders whose box a cast from `origin` along unit
    // `direction`, grown by `grow`, enters within `reach`, with the distance at which it
    // enters (0: the cast starts in it); `visit` may shorten `reach`.
    template <class F>
    void Cast(glm::vec3 origin, glm::vec3 direction, float grow, float& reach, F&& visit) const;
    // Visits the colliders whose box meets [lo, hi].
    template <class F>
    void Overlap(glm::vec3 lo, glm::vec3 hi, F&& visit) const;

private:
    // A box, padded to four lanes so one SIMD operation tests all three slabs; the fourth
    // lane spans everything and so never decides.
    struct alignas(16) Node {
        float lo[4];
        float hi[4];
    };
    struct Link {
        int32_t right;   // for an inner node; its left child follows it
        int32_t object;  // for a leaf: its index in leaves_, else -1
    };
    struct Item {
        glm::vec3 lo, hi, centre;
        int32_t object;
    };

    void Build(const std::vector<Collider*>& colliders);
    // The leaf's frame, filter data and box, from where Bullet has its object now.
    static void Place(Leaf& leaf, glm::vec3& lo, glm::vec3& hi);
    int32_t BuildRange(std::vector<Item>& items, size_t begin, size_t end, int depth);
    // Where to cut items [begin, end) in two, after reordering them.
    static size_t Split(std::vector<Item>& items, size_t begin, size_t end, glm::vec3 clo,
                        glm::vec3 chi);
    void Refit();

    std::vector<Node> nodes_;
    std::vector<Link> links_;
    std::vector<Leaf> leaves_;
    uint64_t membership_ = ~0ull;
    int refitsSinceBuild_ = 0;
};

template <class F>
void QueryTree::Cast(glm::vec3 origin, glm::vec3 direction, float grow, float& reach,
                     F&& visit) const {
    if (nodes_.empty()) return;
    // The slab test with the direction's inverse worked out once; large rather than
    // infinite, so that 0 times it stays 0.
    float inverse[4] = {0, 0, 0, 1};
    for (int i = 0; i < 3; ++i)
        inverse[i] = std::abs(direction[i]) > 1e-12f ? 1 / direction[i]
                                                     : (direction[i] < 0 ? -1e30f : 1e30f);
#if defined(__SSE2__)
    const __m128 inv = _mm_loadu_ps(inverse);
    const __m128 from = _mm_set_ps(0, origin.z, origin.y, origin.x);
    const __m128 widen = _mm_set_ps(0, grow, grow, grow);
    auto enters = [&](const Node& n, float& t) {
        __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(_mm_load_ps(n.lo), widen), from), inv);
        __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_load_ps(n.hi), widen), from), inv);
        __m128 near = _mm_min_ps(a, b), far = _mm_max_ps(a, b);
        near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 0, 3, 2)));
        near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 3, 0, 1)));
        far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 0, 3, 2)));
        far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 3, 0, 1)));
        float t0 = std::max(0.0f, _mm_cvtss_f32(near));
        float t1 = std::min(reach, _mm_cvtss_f32(far));
        t = t0;
        return t0 <= t1;
    };
#else
    auto enters = [&](const Node& n, float& t) {
        float t0 = 0, t1 = reach;
        for (int i = 0; i < 3; ++i) {
            float a = (n.lo[i] - grow - origin[i]) * inverse[i];
            float b = (n.hi[i] + grow - origin[i]) * inverse[i];
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
        }
        t = t0;
        return t0 <= t1;
    };
#endif
    struct Entry {
        int32_t node;
        float enter;
    };
    constexpr int kDepth = 128;
    Entry stack[kDepth];
    int top = 0;
    float t = 0;
    if (enters(nodes_[0], t)) stack[top++] = {0, t};
    while (top > 0) {
        Entry e = stack[--top];
        if (e.enter > reach) continue;
        const Link& link = links_[size_t(e.node)];
        if (link.object >= 0) {
            visit(leaves_[size_t(link.object)], e.enter);
            continue;
        }
        float tl = 0, tr = 0;
        bool left = enters(nodes_[size_t(e.node) + 1], tl);
        bool right = enters(nodes_[size_t(link.right)], tr);
        if (top + 2 > kDepth) break;  // deeper than the build ever makes
        if (left && right) {
            // The nearer comes off the stack first.
            if (tl <= tr) {
                stack[top++] = {link.right, tr};
                stack[top++] = {e.node + 1, tl};
            } else {
                stack[top++] = {e.node + 1, tl};
                stack[top++] = {link.right, tr};
            }
        } else if (left) {
            stack[top++] = {e.node + 1, tl};
        } else if (right) {
            stack[top++] = {link.right, tr};
        }
    }
}

template <class F>
void QueryTree::Overlap(glm::vec3 lo, glm::vec3 hi, F&& visit) const {
    if (nodes_.empty()) return;
    constexpr int kDepth = 128;
    int32_t stack[kDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const int32_t index = stack[--top];
        const Node& n = nodes_[size_t(index)];
        bool meets = true;
        for (int i = 0; i < 3; ++i)
            meets = meets && n.lo[i] <= hi[i] && n.hi[i] >= lo[i];
        if (!meets) continue;
        const Link& link = links_[size_t(index)];
        if (link.object >= 0) {
            visit(leaves_[size_t(link.object)]);
        } else if (top + 2 <= kDepth) {
            stack[top++] = link.right;
            stack[top++] = index + 1;
        }
    }
}

}  // namespace br

/*
 * Builds the flat box tree that queries walk and keeps it in step with the simulation. Refresh
 * either runs Build, which gathers one leaf per usable collider and has BuildRange lay the nodes
 * out with Split choosing the cuts, or Refit, which keeps that layout and recomputes the boxes.
 * Both paths read poses through Place, straight from the Bullet objects, so those must be current
 * first. The leaves hold raw pointers and compound child indices, so a change in either has to
 * arrive as a new membership value before the next Refresh.
 */
#include "platform/physics/internal/QueryTree.h"

#include "platform/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace br {
namespace {
// Moving bodies stretch the boxes of a refitted tree; a fresh build keeps casts short.
constexpr int kRefitsPerBuild = 30;
// Halving 2^31 items takes 31 more levels, so the tree stays within about 71, and a walk that
// keeps one waiting sibling per level fits its stack of 128.
constexpr int kSplitDepth = 40;
}  // namespace

// The list is read only when building; a refit works from the leaves already stored. After a build
// come at most 30 refits, and the next call builds again even with the membership unchanged.
void QueryTree::Refresh(const std::vector<Collider*>& colliders, uint64_t membership) {
    if (membership != membership_ || refitsSinceBuild_ >= kRefitsPerBuild) {
        membership_ = membership;
        Build(colliders);
    } else {
        Refit();
    }
}

// Scale, layer and trigger flag are copied along with the pose, so a change to them shows after a
// refit, with no rebuild. The box comes from the collider's own shape, not from the whole
// compound.
void QueryTree::Place(Leaf& leaf, glm::vec3& lo, glm::vec3& hi) {
    const ColliderState& state = *leaf.collider->state_;
    const btCollisionShape* shape = state.shape.get();
    leaf.frame = leaf.object->getWorldTransform();
    if (leaf.child >= 0)
        leaf.frame =
            leaf.frame * static_cast<const btCompoundShape*>(leaf.object->getCollisionShape())
                             ->getChildTransform(leaf.child);
    leaf.scale = state.scale;
    // The layer must lie in 0 to 31 for the shift to be defined; layer 3 gives bit value 8.
    leaf.layerBit = 1u << state.layer;
    leaf.trigger = state.trigger;
    btVector3 mn, mx;
    shape->getAabb(leaf.frame, mn, mx);
    lo = ToGlm(mn);
    hi = ToGlm(mx);
}

void QueryTree::Build(const std::vector<Collider*>& colliders) {
    refitsSinceBuild_ = 0;
    nodes_.clear();
    links_.clear();
    leaves_.clear();
    std::vector<Item> items;
    items.reserve(colliders.size());
    for (Collider* c : colliders) {
        const ColliderState* state = c->state_.get();
        if (!state || !state->shape) continue;
        Leaf leaf{};
        leaf.collider = c;
        if (state->object) {
            leaf.object = state->object.get();
            leaf.child = -1;
        } else {
            // Without an object of its own, a collider must have a body whose state and compound
            // exist.
            const BodyState& body = *state->body->state_;
            leaf.object = body.body.get();
            leaf.child = -1;
            for (int i = 0; i < body.compound->getNumChildShapes(); ++i)
                if (body.compound->getChildShape(i) == state->shape.get()) leaf.child = i;
            // A shape its compound does not hold has no pose to query, so it gets no leaf.
            if (leaf.child < 0) continue;
        }
        glm::vec3 lo, hi;
        Place(leaf, lo, hi);
        // The leaf is pushed after this, so the current size is the index it will get.
        items.push_back({lo, hi, (lo + hi) * 0.5f, int32_t(leaves_.size())});
        leaves_.push_back(leaf);
    }
    // BuildRange reads its first item unconditionally, and the walks take an empty node array to
    // mean no colliders.
    if (items.empty()) return;
    nodes_.reserve(items.size() * 2);
    links_.reserve(items.size() * 2);
    BuildRange(items, 0, items.size(), 0);
}

// Writes the node, then its whole left subtree, then the right one. Three items cut 1 | 2 give
// root 0, leaf 1, inner node 2 and its leaves 3 and 4, with the root's right link at 2.
int32_t QueryTree::BuildRange(std::vector<Item>& items, size_t begin, size_t end, int depth) {
    const int32_t index = int32_t(nodes_.size());
    nodes_.push_back({});
    links_.push_back({-1, -1});
    glm::vec3 lo = items[begin].lo, hi = items[begin].hi;
    glm::vec3 clo = items[begin].centre, chi = clo;
    for (size_t i = begin; i < end; ++i) {
        lo = glm::min(lo, items[i].lo);
        hi = glm::max(hi, items[i].hi);
        clo = glm::min(clo, items[i].centre);
        chi = glm::max(chi, items[i].centre);
    }
    // Refit rewrites only the first three lanes, so the wide fourth one set here has to last.
    nodes_[size_t(index)] = Node{{lo.x, lo.y, lo.z, -1e30f}, {hi.x, hi.y, hi.z, 1e30f}};
    if (end - begin == 1) {
        links_[size_t(index)].object = items[begin].object;
        return index;
    }
    // Past a depth no stage needs, lopsided splits give way to halves, which bound the walk's
    // stack whatever the scene.
    size_t mid =
        depth < kSplitDepth ? Split(items, begin, end, clo, chi) : begin + (end - begin) / 2;
    // Left goes first: the walks and Refit find it at index + 1, with no link stored.
    BuildRange(items, begin, mid, depth + 1);
    int32_t right = BuildRange(items, mid, end, depth + 1);
    links_[size_t(index)].right = right;
    return index;
}

size_t QueryTree::Split(std::vector<Item>& items, size_t begin, size_t end, glm::vec3 clo,
                        glm::vec3 chi) {
    // By the surface-area rule over a few bins per axis: a cast's chance to enter a box goes
    // with its area, so the best split keeps big boxes (a floor, a wall) apart from the small
    // ones and near the top of the tree.
    constexpr int kBins = 12;
    auto area = [](glm::vec3 lo, glm::vec3 hi) {
        glm::vec3 e = glm::max(hi - lo, glm::vec3(0));
        return e.x * e.y + e.y * e.z + e.z * e.x;
    };
    float bestCost = INFINITY;
    int bestAxis = -1, bestBin = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float extent = chi[axis] - clo[axis];
        // Centres that coincide on this axis cannot be cut along it, and the division below would
        // blow up.
        if (extent <= 1e-6f) continue;
        struct Bin {
            // Inverted bounds let an empty bin join a union without changing it.
            glm::vec3 lo{INFINITY}, hi{-INFINITY};
            int count = 0;
        } bins[kBins];
        for (size_t i = begin; i < end; ++i) {
            // The largest centre would land in bin 12, so it is clamped to 11.
            int b = std::min(kBins - 1, int((items[i].centre[axis] - clo[axis]) / extent * kBins));
            bins[b].lo = glm::min(bins[b].lo, items[i].lo);
            bins[b].hi = glm::max(bins[b].hi, items[i].hi);
            ++bins[b].count;
        }
        // Costs of cutting after bin k, from the left and from the right.
        float leftCost[kBins];
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        int count = 0;
        for (int k = 0; k < kBins - 1; ++k) {
            lo = glm::min(lo, bins[k].lo);
            hi = glm::max(hi, bins[k].hi);
            count += bins[k].count;
            leftCost[k] = count ? area(lo, hi) * float(count) : 0;
        }
        lo = glm::vec3(INFINITY), hi = glm::vec3(-INFINITY);
        count = 0;
        for (int k = kBins - 1; k > 0; --k) {
            lo = glm::min(lo, bins[k].lo);
            hi = glm::max(hi, bins[k].hi);
            count += bins[k].count;
            float cost = leftCost[k - 1] + (count ? area(lo, hi) * float(count) : 0);
            // Both sides must hold an item, or the recursion would get an empty range. A cut at k
            // = 4 puts bins 0 to 3 on the left.
            if (count && count < int(end - begin) && cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = k;
            }
        }
    }
    if (bestAxis < 0) {
        // Nothing to tell the centres apart: halve the list.
        size_t mid = begin + (end - begin) / 2;
        return mid;
    }
    float extent = chi[bestAxis] - clo[bestAxis];
    // The bin formula must match the one used for counting, or a side counted as filled could come
    // out empty.
    auto right = std::partition(
        items.begin() + long(begin), items.begin() + long(end), [&](const Item& item) {
            int b =
                std::min(kBins - 1, int((item.centre[bestAxis] - clo[bestAxis]) / extent * kBins));
            return b < bestBin;
        });
    return size_t(right - items.begin());
}

void QueryTree::Refit() {
    ++refitsSinceBuild_;
    // Children come after their parent in the array, so one pass backwards suffices.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        const Link& link = links_[i];
        if (link.object >= 0) {
            glm::vec3 lo, hi;
            Place(leaves_[size_t(link.object)], lo, hi);
            for (int k = 0; k < 3; ++k) {
                n.lo[k] = lo[k];
                n.hi[k] = hi[k];
            }
            continue;
        }
        const Node& l = nodes_[i + 1];
        const Node& r = nodes_[size_t(link.right)];
        for (int k = 0; k < 3; ++k) {
            n.lo[k] = std::min(l.lo[k], r.lo[k]);
            n.hi[k] = std::max(l.hi[k], r.hi[k]);
        }
    }
}

}  // namespace br

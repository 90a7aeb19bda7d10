#pragma once
// The handle of a navigation mesh that NavMesh answers queries on. The mesh stays in use for
// as long as the handle lives (or until Remove); a surface keeps the handle of its mesh, so a
// stage that goes takes its mesh with it.

#include <cstdint>

namespace br {

class NavMeshDataInstance final {
public:
    NavMeshDataInstance() = default;
    ~NavMeshDataInstance() { Remove(); }
    NavMeshDataInstance(NavMeshDataInstance&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    NavMeshDataInstance& operator=(NavMeshDataInstance&& other) noexcept;
    NavMeshDataInstance(const NavMeshDataInstance&) = delete;
    NavMeshDataInstance& operator=(const NavMeshDataInstance&) = delete;

    bool valid() const { return id_ != 0; }
    void Remove();

private:
    friend class NavMesh;
    explicit NavMeshDataInstance(uint64_t id) : id_(id) {}

    uint64_t id_ = 0;
};

}  // namespace br

#pragma once
// Collects unindexed triangles (position, uv, normal per corner) and writes
// them as OBJ or ASCII STL. Numbers are printed with a fixed format so the
// generated files are identical on every run.
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk::meshgen {

struct Corner {
    glm::dvec3 position;
    glm::dvec2 uv;  // v counts down from the picture's top row (the reader negates v)
    glm::dvec3 normal;
};

class MeshBuilder {
public:
    // Adds the triangle, reversing it if needed so that it winds counter-clockwise
    // seen from the side its corner normals point to. Degenerate triangles are dropped.
    void addTriangle(const Corner& a, const Corner& b, const Corner& c);
    // a-b-c-d around the quad; split along a-c.
    void addQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d);
    void append(const MeshBuilder& other);

    std::size_t triangleCount() const { return corners.size() / 3; }
    const std::vector<Corner>& getCorners() const { return corners; }
    void bounds(glm::dvec3& low, glm::dvec3& high) const;

    // "v", "vt", "vn" records (each distinct value once) and "f a/b/c d/e/f g/h/i" faces.
    std::string toObj(const std::string& comment) const;
    // solid / facet normal / outer loop / vertex x3 / endloop / endfacet / endsolid.
    std::string toStl(const std::string& name) const;

    // At most 6 decimals, trailing zeros dropped, never "-0".
    static std::string formatNumber(double value);

private:
    std::vector<Corner> corners;
};

// False when the file cannot be written.
bool writeTextFile(const std::string& path, const std::string& content);

}  // namespace pelk::meshgen

/*
 * Gathers triangles as a flat list of corners, three in a row per triangle, and prints that list
 * as OBJ or STL text. addTriangle settles winding and drops slivers on the way in, so both writers
 * can step through the list by threes without checking. The OBJ writer merges equal records by
 * their printed text, which makes formatNumber decide what counts as equal.
 */
#include "tools/meshgen/MeshBuilder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace pelk::meshgen {

namespace {

// Not normalised: the length is twice the triangle's area, which addTriangle uses to spot slivers.
glm::dvec3 faceNormal(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    return glm::cross(b - a, c - a);
}

std::string formatTuple(std::initializer_list<double> values) {
    std::string text;
    for (double v : values) {
        if (!text.empty()) text += ' ';
        text += MeshBuilder::formatNumber(v);
    }
    return text;
}

// Index of a record among the distinct ones seen so far (1-based, OBJ style).
std::size_t recordIndex(std::map<std::string, std::size_t>& seen, std::vector<const std::string*>& order,
                        const std::string& record) {
    auto [it, inserted] = seen.emplace(record, seen.size() + 1);
    // The pointers stay good because a std::map does not move its keys when it grows; the map must
    // outlive the order list.
    if (inserted) order.push_back(&it->first);
    return it->second;
}

}  // namespace

std::string MeshBuilder::formatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text(buffer);
    const std::size_t dot = text.find('.');
    // Text without a point, such as "inf", passes through unchanged. Otherwise 1.500000 becomes
    // 1.5, and 2.000000 loses its point as well.
    if (dot != std::string::npos) {
        std::size_t end = text.size();
        while (end > dot + 1 && text[end - 1] == '0') --end;
        if (end == dot + 1) --end;
        text.resize(end);
    }
    // A tiny negative such as -0.0000001 prints as -0.000000 and is trimmed to "-0"; without this
    // step it would be a separate record from "0".
    if (text == "-0") text = "0";
    return text;
}

void MeshBuilder::addTriangle(const Corner& a, const Corner& b, const Corner& c) {
    const glm::dvec3 n = faceNormal(a.position, b.position, c.position);
    const double area2 = glm::length(n);
    if (area2 < 1e-12) return;
    const glm::dvec3 facing = a.normal + b.normal + c.normal;
    corners.push_back(a);
    // A negative dot product means the winding faces away from the summed corner normals. Swapping
    // whole corners keeps each uv and normal with its position.
    if (glm::dot(n, facing) >= 0.0) {
        corners.push_back(b);
        corners.push_back(c);
    } else {
        corners.push_back(c);
        corners.push_back(b);
    }
}

void MeshBuilder::addQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
    // Each half is tested by itself, so a quad with a and d at one point, as at a sphere's pole,
    // still yields the triangle a-b-c.
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::append(const MeshBuilder& other) {
    corners.insert(corners.end(), other.corners.begin(), other.corners.end());
}

void MeshBuilder::bounds(glm::dvec3& low, glm::dvec3& high) const {
    low = glm::dvec3(0.0);
    high = glm::dvec3(0.0);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::dvec3& p = corners[i].position;
        // The first corner replaces the zeros, so the box does not stretch to the origin; an empty
        // mesh returns zero for both.
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
}

std::string MeshBuilder::toObj(const std::string& comment) const {
    std::map<std::string, std::size_t> seenPositions, seenUvs, seenNormals;
    std::vector<const std::string*> positionOrder, uvOrder, normalOrder;
    // Faces are collected apart because indices are handed out during this pass, while the records
    // they refer to are printed ahead of them.
    std::string faces;
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        faces += 'f';
        for (std::size_t k = 0; k < 3; ++k) {
            const Corner& c = corners[i + k];
            const glm::dvec3 n = glm::normalize(c.normal);
            const std::size_t p = recordIndex(seenPositions, positionOrder,
                                              formatTuple({c.position.x, c.position.y, c.position.z}));
            const std::size_t t = recordIndex(seenUvs, uvOrder, formatTuple({c.uv.x, c.uv.y}));
            const std::size_t q = recordIndex(seenNormals, normalOrder, formatTuple({n.x, n.y, n.z}));
            faces += ' ' + std::to_string(p) + '/' + std::to_string(t) + '/' + std::to_string(q);
        }
        faces += '\n';
    }
    std::string text = "# " + comment + "\n";
    for (const std::string* s : positionOrder) text += "v " + *s + '\n';
    for (const std::string* s : uvOrder) text += "vt " + *s + '\n';
    for (const std::string* s : normalOrder) text += "vn " + *s + '\n';
    text += faces;
    return text;
}

std::string MeshBuilder::toStl(const std::string& name) const {
    std::string text = "solid " + name + '\n';
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        // Taken from the stored winding, not from the corner normals. The division is by a
        // non-zero length, since addTriangle let no sliver in.
        const glm::dvec3 n =
            glm::normalize(faceNormal(corners[i].position, corners[i + 1].position, corners[i + 2].position));
        text += "  facet normal " + formatTuple({n.x, n.y, n.z}) + "\n    outer loop\n";
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::dvec3& p = corners[i + k].position;
            text += "      vertex " + formatTuple({p.x, p.y, p.z}) + '\n';
        }
        text += "    endloop\n  endfacet\n";
    }
    text += "endsolid " + name + '\n';
    return text;
}

bool writeTextFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    // Flushing before the test brings out errors that buffering would hide until the file closes,
    // such as a full disk.
    return static_cast<bool>(out.flush());
}

}  // namespace pelk::meshgen

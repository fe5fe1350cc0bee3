/*
 * Reads the track file, places each piece's STL triangles in world space and finds the highest one
 * under a point by trying them all. The lists are only appended to, so load comes once, before any
 * surfaceBelow; when it fails, what was read so far stays in them.
 */
#include "tests/support/ShippedCourse.h"

#include "scene/MeshReader.h"
#include "tests/support/TestConsole.h"

#include <algorithm>
#include <cmath>

namespace pelk::test {

namespace {
}  // namespace

std::string meshPath(const std::string& name, const char* extension) {
    return "PELK_Zorvel/Objects/V2/" + name + extension;
}

bool ShippedCourse::load() {
    if (!readTrackFile(shippedTrackPath, file)) return false;
    for (const TrackRecord& r : file.records) {
        if (r.keyword == "ring") {
            rings.push_back(r.matrix);
            continue;
        }
        pieces.push_back(r);
        std::vector<glm::vec3> corners;
        if (!scene::readStlPositions(meshPath(r.keyword, ".stl"), corners, pelk::testConsole())) return false;
        const int index = static_cast<int>(pieces.size()) - 1;
        // Three corners make a triangle; an incomplete last one is dropped, so 7 corners give 2
        // triangles.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            auto place = [&](const glm::vec3& v) { return glm::vec3(r.matrix * glm::vec4(v, 1.0f)); };
            triangles.push_back({place(corners[i]), place(corners[i + 1]), place(corners[i + 2]), index});
        }
        localCollision.push_back(std::move(corners));
    }
    return true;
}

bool ShippedCourse::surfaceBelow(const glm::vec3& p, float maxDrop, float& height, int& piece) const {
    bool found = false;
    for (const WorldTriangle& t : triangles) {
        const float minX = std::min({t.a.x, t.b.x, t.c.x}), maxX = std::max({t.a.x, t.b.x, t.c.x});
        const float minZ = std::min({t.a.z, t.b.z, t.c.z}), maxZ = std::max({t.a.z, t.b.z, t.c.z});
        if (p.x < minX || p.x > maxX || p.z < minZ || p.z > maxZ) continue;
        // Barycentric coordinates in the xz plane.
        const glm::vec2 a(t.a.x, t.a.z), b(t.b.x, t.b.z), c(t.c.x, t.c.z), q(p.x, p.z);
        const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(det) < 1e-9f) continue;  // a wall seen edge-on
        // u and v are the weights of b and c. With a (0,0), b (4,0), c (0,4) and q (1,1), det is
        // 16 and both are 0.25, so q is inside. Dividing by the signed det makes the test work for
        // either winding.
        const float u = ((q.x - a.x) * (c.y - a.y) - (c.x - a.x) * (q.y - a.y)) / det;
        const float v = ((b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y)) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f) continue;
        const float y = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
        if (y > p.y || y < p.y - maxDrop) continue;
        // height is read only once found is set, so the caller need not initialise it; with no
        // hit, height and piece stay untouched.
        if (!found || y > height) {
            height = y;
            piece = t.piece;
            found = true;
        }
    }
    return found;
}

}  // namespace pelk::test

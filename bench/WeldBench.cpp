// Welding cost against mesh size: the hashed welder and the plain linear
// first-match scan it replaces, on an unindexed UV sphere as an OBJ export
// gives it (six corners per quad, each vertex shared by up to six corners).
#include "scene/MeshToolkit.h"
#include "tests/support/TestConsole.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// Parallel arrays with one entry per corner: index i in each of the five describes the same
// corner, so they must grow together.
struct Mesh {
    std::vector<glm::vec3> positions, normals, tangents, bitangents;
    std::vector<glm::vec2> uvs;
};

// A sphere of about `corners` corners and the given radius in hundredths.
const Mesh& sphere(std::int64_t corners, std::int64_t radiusPercent) {
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count; the cache builds each size and radius once. References into a std::map
    // survive later insertions, so a mesh handed out earlier stays valid.
    static std::map<std::pair<std::int64_t, std::int64_t>, Mesh> cache;
    Mesh& mesh = cache[{corners, radiusPercent}];
    const float radius = static_cast<float>(radiusPercent) / 100.0f;
    if (!mesh.positions.empty()) return mesh;
    // A grid of rings by 2 * rings quads has 12 * rings * rings corners, hence the division by 12.
    // The count is rounded to whole rings: 1000 gives 9 rings and 972 corners, 100000 gives 91
    // rings and 99372.
    const int rings = static_cast<int>(std::lround(std::sqrt(static_cast<double>(corners) / 12.0)));
    const int segments = 2 * rings;
    auto corner = [&](int ring, int segment) {
        const float u = static_cast<float>(segment) / static_cast<float>(segments);
        const float v = static_cast<float>(ring) / static_cast<float>(rings);
        const float theta = u * 6.2831853f;
        const float phi = v * 3.1415927f;
        const glm::vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        mesh.positions.push_back(p * radius);
        // The normal stays the unit direction whatever the radius, so a smaller sphere brings
        // positions closer together but leaves normals and uvs as they were.
        mesh.normals.push_back(p);
        mesh.uvs.emplace_back(u, -v);
        mesh.tangents.emplace_back(-std::sin(theta), 0.0f, std::cos(theta));
        mesh.bitangents.emplace_back(0.0f, 1.0f, 0.0f);
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Two triangles per quad. Quads that share a grid point compute it from the same ring
            // and segment, so its copies are equal to the last bit.
            corner(r, s);
            corner(r + 1, s);
            corner(r + 1, s + 1);
            corner(r, s);
            corner(r + 1, s + 1);
            corner(r, s + 1);
        }
    }
    return mesh;
}

void BM_WeldHashed(benchmark::State& state) {
    const Mesh& in = sphere(state.range(0), state.range(1));
    std::size_t vertices = 0;
    for (auto _ : state) {
        // Fresh outputs each pass, so every weld starts from nothing and its allocations are part
        // of the time. The sphere was built before the loop and is not.
        std::vector<std::uint16_t> indices;
        std::vector<glm::vec3> positions, normals, tangents, bitangents;
        std::vector<glm::vec2> uvs;
        const bool ok =
            pelk::scene::buildWeldedIndex(in.positions, in.uvs, in.normals, in.tangents, in.bitangents, indices,
                                          positions, uvs, normals, tangents, bitangents, pelk::testConsole());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(indices.data());
        // The largest sphere has at most 92 * 183 = 16836 distinct grid points, within the range
        // of the 16-bit indices.
        vertices = positions.size();
    }
    state.counters["corners"] = static_cast<double>(in.positions.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    // Counts the corners really built, not the number asked for, so items per second compares
    // sizes fairly: a steady rate means linear cost.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.positions.size()));
}

// The first-match rule as a linear scan per corner.
void BM_WeldLinear(benchmark::State& state) {
    const Mesh& in = sphere(state.range(0), state.range(1));
    std::size_t vertices = 0;
    for (auto _ : state) {
        std::vector<std::uint16_t> indices;
        std::vector<glm::vec3> positions, normals, tangents, bitangents;
        std::vector<glm::vec2> uvs;
        for (std::size_t i = 0; i < in.positions.size(); ++i) {
            std::uint16_t j = 0;
            if (pelk::scene::findMatchingVertex(in.positions[i], in.uvs[i], in.normals[i], positions, uvs, normals,
                                                j)) {
                // A match reuses vertex j and adds this corner's tangent and bitangent to it; the
                // sums are not normalised here.
                indices.push_back(j);
                tangents[j] += in.tangents[i];
                bitangents[j] += in.bitangents[i];
            } else {
                // No match: the corner becomes a new vertex. All five arrays are appended
                // together, so the index found in one fits the others.
                positions.push_back(in.positions[i]);
                uvs.push_back(in.uvs[i]);
                normals.push_back(in.normals[i]);
                tangents.push_back(in.tangents[i]);
                bitangents.push_back(in.bitangents[i]);
                indices.push_back(static_cast<std::uint16_t>(positions.size() - 1));
            }
        }
        benchmark::DoNotOptimize(indices.data());
        vertices = positions.size();
    }
    state.counters["corners"] = static_cast<double>(in.positions.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.positions.size()));
}

}  // namespace

// Radius 1 (a track piece's scale) and 0.25 (the marble: vertices packed tighter than a grid cell).
void hashedSizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t radius : {100, 25}) {
        // Argument order matters: range(0) is read as the corners and range(1) as the radius in
        // hundredths.
        for (std::int64_t corners : {1000, 2000, 4000, 8000, 16000, 32000, 64000, 100000}) b->Args({corners, radius});
    }
}

void linearSizes(benchmark::internal::Benchmark* b) {
    // The scan's work grows with corners times vertices, so going from 1000 to 16000 corners means
    // roughly 250 times as many comparisons.
    for (std::int64_t corners : {1000, 2000, 4000, 8000, 16000}) b->Args({corners, 100});
}

BENCHMARK(BM_WeldHashed)->Apply(hashedSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldLinear)->Apply(linearSizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

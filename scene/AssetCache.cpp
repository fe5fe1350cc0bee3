/*
 * Keeps decoded pictures and welded meshes by path for the life of the cache. A picture request
 * looks among the finished ones, then among those promised to the worker, and only then decodes on
 * the calling thread. Worker results cross over through futures, so the maps need no lock.
 */
#include "scene/AssetCache.h"

#include <utility>

namespace pelk {

namespace {
AssetCache::Picture decodePicture(const std::string& path) {
    AssetCache::Picture picture;
    picture.pixels = loadImageRGBA(path, picture.width, picture.height);
    picture.mipmaps = buildMipmapChain(picture.width, picture.height, picture.pixels.get());
    return picture;
}
}  // namespace

AssetCache::~AssetCache() {
    // Destroying a joinable std::thread would end the program.
    if (decoder.joinable()) decoder.join();
}

const AssetCache::Picture& AssetCache::picture(const std::string& path) {
    const auto found = pictures.find(path);
    if (found != pictures.end()) return found->second;
    const auto pending = pendingPictures.find(path);
    if (pending != pendingPictures.end()) {
        // Blocks until the worker has this picture; get() works once per future, so the pending
        // entry is erased.
        Picture& picture = pictures[path] = pending->second.get();
        pendingPictures.erase(pending);
        return picture;
    }
    return pictures[path] = decodePicture(path);
}

void AssetCache::prefetchPictures(const std::vector<std::string>& paths) {
    // A finished thread stays joinable until joined, so a second call is ignored even then.
    if (decoder.joinable()) return;
    struct Job {
        std::string path;
        std::promise<Picture> done;
    };
    std::vector<Job> jobs;
    for (const std::string& path : paths) {
        if (pictures.count(path) || pendingPictures.count(path)) continue;
        jobs.push_back({path, {}});
        // Recorded at once, so a path listed twice is queued once: a, b, a gives two jobs.
        pendingPictures[path] = jobs.back().done.get_future();
    }
    // Only the worker touches the jobs; the maps stay the setup thread's.
    decoder = std::thread([jobs = std::move(jobs)]() mutable {
        for (Job& job : jobs) job.done.set_value(decodePicture(job.path));
    });
}

const AssetCache::WeldedMesh* AssetCache::weldedMesh(const std::string& path) const {
    const auto found = weldedMeshes.find(path);
    return found == weldedMeshes.end() ? nullptr : &found->second;
}

void AssetCache::storeWeldedMesh(const std::string& path, WeldedMesh mesh) { weldedMeshes[path] = std::move(mesh); }

}  // namespace pelk

#pragma once
#include <GL/glew.h>

#include <string>
#include <vector>

namespace pelk {

// A cube of half-size 50 around the camera, cube-mapped from six pictures.
// The caller makes skyBoxProgram current and sets "view" and "projection".
class SkyBox {
public:
    SkyBox();
    ~SkyBox();
    SkyBox(const SkyBox&) = delete;
    SkyBox& operator=(const SkyBox&) = delete;

    // Faces in the order +X, -X, +Y, -Y, +Z, -Z.
    static GLuint loadCubeMap(const std::vector<std::string>& paths);
    void draw();

    GLuint cubeTexture = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

}  // namespace pelk

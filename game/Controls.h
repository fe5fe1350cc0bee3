#pragma once
#include "game/GlfwInput.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace pelk {

class ShaderProgram;
class PhysicsWorld;
class MyCollision;
namespace scene {
class SceneObject;
class Ring;
}  // namespace scene

// The game's controller: keys and mouse, steering, the chase camera, debug
// switches, race starts, the best time, the track file and the editor mode.
class Controls {
public:
    // Reads the shared lists, programs, physicsWorld and myCollision; loads the track.
    explicit Controls(GLFWwindow* window);
    virtual ~Controls();

    void update();
    void loadTrack(std::string path);
    void saveTrack(std::string path);
    void startRace(bool copyBest);
    // Tests replace the GLFW input; not owned. nullptr restores the window's.
    void setInput(Input* replacement);

    double bestTime = 0.0;
    bool showStats = false;
    bool particleBlending = true;
    bool wireframe = false;
    bool nearestMagnification = false;
    bool nearestMinification = false;
    bool frustumCulling = false;
    glm::vec3 eye{0.0f};
    glm::vec3 center{0.0f};
    GLFWwindow* window = nullptr;
    std::vector<scene::SceneObject*>* trackList = nullptr;
    std::vector<scene::Ring*>* ringList = nullptr;
    std::uint32_t selectedPiece = 0;
    std::uint32_t selectedRing = 0;
    bool bobDown = false;
    ShaderProgram* normalmapProgram = nullptr;
    ShaderProgram* defaultProgram = nullptr;
    PhysicsWorld* physicsWorld = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection;
    double lastKeyTime = 0.0;  // tick count of the last one-shot action
    glm::vec3 position{0.0f};
    float horizontalAngle = 3.14f;
    float verticalAngle = 0.0f;
    float fieldOfView = 45.0f;
    float speed = 6.0f;
    float mouseSpeed = 0.001f;
    MyCollision* myCollision = nullptr;
    bool editMode = false;
    bool selectRings = false;

private:
    void applySteering(float angle);
    void editorStep(float deltaTime, bool keyReady, const glm::vec3& direction, const glm::vec3& right,
                    const glm::vec3& up);
    bool oneShot(int key, bool keyReady, std::uint32_t now);

    GlfwInput glfwInput;
    Input* input = nullptr;
    bool hasPreviousTime = false;
    double previousTime = 0.0;
};

}  // namespace pelk

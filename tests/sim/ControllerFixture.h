#pragma once
// The controller rig in a folder of the test's own (the working folder while the test
// runs, the shipped pieces beside it, the course file PELK_Zorvel/Tracks/1.track), with
// looks that draw nothing: no GL, no window.
#include "scene/SceneObject.h"
#include "tests/support/ControllerRig.h"
#include "tests/support/TempFolderTest.h"
#include "track/CourseLooks.h"
#include "track/DrawnCourse.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelk::test {

inline glm::mat4 placedAt(const glm::vec3& position) { return glm::translate(glm::mat4(1.0f), position); }

// Looks that draw nothing: the controller hands them on to every piece and ring it
// builds, as the game's would, without a GL context to build real ones in. Counts what
// it was asked for.
class NoCourseLooks : public scene::CourseLooks {
public:
    std::unique_ptr<scene::ObjectLook> piece(const std::string&) const override {
        ++piecesAsked;
        return nullptr;
    }
    std::unique_ptr<scene::ObjectLook> ring() const override {
        ++ringsAsked;
        return nullptr;
    }
    mutable int piecesAsked = 0;
    mutable int ringsAsked = 0;
};

class ControllerFixture : public TempFolderTest, protected ControllerRig {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string readTrackText() const;

    std::unique_ptr<scene::CourseLooks> looks;  // NoCourseLooks, made in SetUp

private:
    std::string previousFolder;  // the working folder before SetUp, gone back to after
};

}  // namespace pelk::test

// The texture filter keys with the game's own textures alive: the one controller test
// that needs GL, as it reads the textures' filters back from the driver.
#include "game/Controls.h"

#include "scene/Texture.h"
#include "tests/support/GameFixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace pelk {
namespace {

using ControlsTest = test::GameFixture;

TEST_F(ControlsTest, TextureFilterKeysFlipTheirSwitchAndLeaveTheTexturesToTheGame) {
    const std::vector<GLuint> handles = assets.textures().handles();
    ASSERT_FALSE(handles.empty());
    const auto filterOf = [](GLuint name, GLenum parameter) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    };
    const struct {
        int key;
        bool& flipped;
        const bool& untouched;
        GLenum parameter;
        GLint linear;
    } cases[] = {
        {GLFW_KEY_F4, controls->switches().nearestMagnification, controls->switches().nearestMinification, GL_TEXTURE_MAG_FILTER, GL_LINEAR},
        {GLFW_KEY_F5, controls->switches().nearestMinification, controls->switches().nearestMagnification, GL_TEXTURE_MIN_FILTER,
         GL_LINEAR_MIPMAP_LINEAR},
    };
    GameEvents ignored;
    controls->takeEvents(ignored);
    for (const auto& c : cases) {
        for (const bool nearest : {true, false}) {
            tap({c.key});
            EXPECT_EQ(c.flipped, nearest) << "key " << c.key;
            EXPECT_FALSE(c.untouched) << "key " << c.key;
            GameEvents events;
            controls->takeEvents(events);
            ASSERT_EQ(events.size(), 1u) << "key " << c.key;
            EXPECT_EQ(events[0].kind, GameEventKind::TextureFiltersChanged);
            // The simulation makes no GL calls: the game sets the filters when it sees the event.
            for (GLuint name : handles) EXPECT_EQ(filterOf(name, c.parameter), c.linear) << "texture " << name;
        }
    }
}

}  // namespace
}  // namespace pelk

#version 330 core
// drawText works on an 800 x 600 virtual screen, origin bottom-left, y up.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;

out vec2 UV;

const vec2 halfScreen = vec2(400.0, 300.0);

void main() {
    gl_Position = vec4(position / halfScreen - vec2(1.0), 0.0, 1.0);
    UV = uv;
}

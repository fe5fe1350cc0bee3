// The start, win and lose screens: 1680 x 1050 pictures drawn over the whole
// window. The screen quad samples t = 0 at its bottom and our loader keeps
// FreeImage's bottom-up rows, so a picture stored the usual way up shows
// upright; everything here draws in top-down window coordinates (atTop).
#include "tools/imagegen/FontFace.h"
#include "tools/imagegen/Image.h"
#include "tools/imagegen/MaskOps.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Random.h"
#include "tools/imagegen/Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelk::imagegen {

namespace {

// The layout below uses fixed texel positions chosen for this size, so a new size means moving
// those as well.
constexpr int kWidth = 1680;
constexpr int kHeight = 1050;
constexpr float kPi = 3.14159265358979f;

// The three screen functions fill this by position, so adding or reordering a field means changing
// all three initialisers.
struct Theme {
    glm::vec3 skyTop, skyMiddle, skyBottom;
    glm::vec3 glow;            // the soft light behind the marble
    glm::vec3 titleTop, titleBottom, titleOutline;
    glm::vec3 buttonTop, buttonBottom;
    float trackLight;          // dims the course on the lose screen
    std::uint32_t seed;
};

// ---- painting helpers -------------------------------------------------------

void fillBackground(Image& image, const Theme& theme, const glm::vec2& glowCentre) {
    for (int y = 0; y < kHeight; ++y) {
        const float t = static_cast<float>(y) / (kHeight - 1);
        // Both halves reach skyMiddle at t = 0.55, and smoothstep is flat there, so the join shows
        // no band.
        const glm::vec3 row = t < 0.55f ? glm::mix(theme.skyTop, theme.skyMiddle, smoothstep(0.0f, 0.55f, t))
                                        : glm::mix(theme.skyMiddle, theme.skyBottom, smoothstep(0.55f, 1.0f, t));
        for (int x = 0; x < kWidth; ++x) {
            // The glow fades with the squared distance: 700 texels out, exp(-2.2) leaves about 11
            // percent of it.
            const float d = glm::length(glm::vec2(x, y) - glowCentre) / 700.0f;
            const float glow = std::exp(-d * d * 2.2f);
            // This assigns instead of blending, so it wipes whatever was there and has to run
            // before the other painters.
            image.atTop(x, y) = glm::vec4(row + theme.glow * glow * 0.55f, 1.0f);
        }
    }
}

// Soft out-of-focus discs of light.
void paintBokeh(Image& image, const Theme& theme, int count) {
    Random random(theme.seed);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 centre(random.range(0.0f, kWidth), random.range(0.0f, kHeight * 0.75f));
        const float radius = random.range(18.0f, 95.0f);
        const float strength = random.range(0.05f, 0.16f);
        const glm::vec3 colour = glm::mix(glm::vec3(1.0f), theme.glow, random.uniform());
        // Limits the work to the disc's own box, clipped to the picture; the 2 extra texels leave
        // room for rounding.
        const int x0 = std::max(0, int(centre.x - radius - 2)), x1 = std::min(kWidth - 1, int(centre.x + radius + 2));
        const int y0 = std::max(0, int(centre.y - radius - 2)), y1 = std::min(kHeight - 1, int(centre.y + radius + 2));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
                const float disc = 1.0f - smoothstep(radius - 2.5f, radius, d);
                // Out-of-focus lights look brighter at the rim, so the alpha rises from 0.6 of the
                // strength in the middle to the full strength at the radius, just as the disc's
                // soft edge takes it to zero.
                const float alpha = disc * strength * (0.6f + 0.4f * d / radius);
                image.blendTop(x, y, colour, alpha);
            }
        }
    }
}

// Signed distance to a rounded rectangle (negative inside).
float roundedBox(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& halfSize, float radius) {
    // Measures against a box shrunk by the corner radius, then subtracts that radius again to
    // round the corners. The length covers points outside the shrunk box, the min term those
    // inside. For halfSize (50, 20) and radius 10, the centre gives q = (-40, -10), so 0 - 10 - 10
    // = -20, the distance to the nearer edge.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

void paintPanel(Image& image, const glm::vec2& topLeft, const glm::vec2& size, float radius, const glm::vec3& top,
                const glm::vec3& bottom, float alpha, float shadow) {
    const glm::vec2 centre = topLeft + size * 0.5f, half = size * 0.5f;
    // The shadow is moved down by 8 and fades out 22 texels beyond the outline, which together
    // make 30. Without a shadow, 2 texels are enough for the soft edge.
    const int margin = shadow > 0.0f ? 30 : 2;
    for (int y = int(topLeft.y) - margin; y <= int(topLeft.y + size.y) + margin; ++y) {
        for (int x = int(topLeft.x) - margin; x <= int(topLeft.x + size.x) + margin; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            if (shadow > 0.0f) {
                // Sampling 8 texels higher moves the shadow 8 texels lower. It is blended before
                // the panel, and ahead of the early continue below, so it also shows where the
                // panel has no coverage.
                const float ds = roundedBox(p - glm::vec2(0.0f, 8.0f), centre, half, radius);
                image.blendTop(x, y, glm::vec3(0.0f), shadow * (1.0f - smoothstep(-12.0f, 22.0f, ds)));
            }
            const float d = roundedBox(p, centre, half, radius);
            // Coverage is one half exactly on the outline and blends over 1.5 texels, which
            // smooths the edge.
            const float cover = 1.0f - smoothstep(-0.75f, 0.75f, d);
            if (cover <= 0.0f) continue;
            const float t = std::clamp((p.y - topLeft.y) / size.y, 0.0f, 1.0f);
            glm::vec3 colour = glm::mix(top, bottom, t);
            // A thin light rim along the top edge.
            colour += glm::vec3(0.12f) * (1.0f - smoothstep(0.0f, 3.0f, -d)) * (1.0f - t);
            image.blendTop(x, y, colour, cover * alpha);
        }
    }
}

// An outlineWidth or shadowAlpha of zero makes paintText skip that layer; the defaults give a
// plain white fill.
struct TextStyle {
    glm::vec3 top{1.0f}, bottom{1.0f};   // fill gradient over the line's height
    glm::vec3 outline{0.0f};
    float outlineWidth = 0.0f;
    float shadowAlpha = 0.0f;
    glm::vec2 shadowOffset{0.0f};
    int shadowBlur = 0;
};

// Draws one line with its top-left at (x, y) (the top of the font's ascender).
void paintText(Image& image, const FontFace& face, const std::string& text, float x, float y, const TextStyle& style) {
    // Room for all that can spread beyond the glyphs: the outline, three blur passes of shadowBlur
    // texels each, the larger shadow offset and 2 spare. The start screen's title needs 7 + 18 +
    // 10 + 2 = 37. A new effect that reaches further must be added here or it will be cut off.
    const int border = static_cast<int>(std::ceil(style.outlineWidth)) + 3 * style.shadowBlur +
                       static_cast<int>(std::ceil(std::max(std::abs(style.shadowOffset.x), std::abs(style.shadowOffset.y)))) + 2;
    // Padding comes first so that the outline and shadow masks made from it have the same size and
    // can share its indices.
    const Mask fill = padded(face.renderLine(text), border);
    const Mask outline = style.outlineWidth > 0.0f ? dilated(fill, style.outlineWidth) : fill;
    // Blurs the outline instead of the fill, so the shadow belongs to the widened letters. With no
    // shadow the mask stays empty, so it may only be read under the same shadowAlpha test as in
    // the loop.
    const Mask shadow = style.shadowAlpha > 0.0f ? blurred(outline, style.shadowBlur) : Mask();
    // Taking off the border puts the text itself, not its padding, at (x, y).
    const int left = static_cast<int>(std::lround(x)) - border, top = static_cast<int>(std::lround(y)) - border;
    const float lineHeight = static_cast<float>(face.ascender() + face.descender());
    const int sx = static_cast<int>(std::lround(style.shadowOffset.x)), sy = static_cast<int>(std::lround(style.shadowOffset.y));
    for (int j = 0; j < fill.height; ++j) {
        for (int i = 0; i < fill.width; ++i) {
            const int px = left + i, py = top + j;
            // Within a texel the order is shadow, outline, fill, each covering the one before. The
            // outline mask also covers the inside of the letters, so the fill has to come last.
            if (style.shadowAlpha > 0.0f) image.blendTop(px, py, glm::vec3(0.0f), style.shadowAlpha * shadow.at(i - sx, j - sy));
            if (style.outlineWidth > 0.0f) image.blendTop(px, py, style.outline, outline.at(i, j));
            // Measured from the top of the text and not of the padding, so the gradient spans the
            // line; the clamp holds the end colours in the padding.
            const float t = std::clamp((j - border) / lineHeight, 0.0f, 1.0f);
            image.blendTop(px, py, glm::mix(style.top, style.bottom, t), fill.at(i, j));
        }
    }
}

void paintTextCentred(Image& image, const FontFace& face, const std::string& text, float centreX, float y,
                      const TextStyle& style) {
    paintText(image, face, text, centreX - face.lineWidth(text) * 0.5f, y, style);
}

// ---- the course, the rings and the marble -----------------------------------

// The channel sweeps from the far left down to the bottom right corner.
float trackCentre(float x) { return 430.0f + 0.00025f * (x - 200.0f) * (x - 200.0f); }
// Half the width across the course, from 16 texels at the left edge to 226 at the right, which
// gives the impression of depth. The two distant rings take their size from it too.
float trackHalfWidth(float x) { return 16.0f + 0.125f * x; }

void paintTrack(Image& image, const Theme& theme) {
    // Adds up from column to column, so the columns have to be visited from left to right.
    float along = 0.0f;
    for (int x = 0; x < kWidth; ++x) {
        const float fx = x + 0.5f;
        // The derivative of trackCentre(): 2 * 0.00025 = 0.0005. Change both together, or the
        // course will have the wrong width on its slopes.
        const float slope = 0.0005f * (fx - 200.0f);
        const float cosine = 1.0f / std::sqrt(1.0f + slope * slope);
        const float half = trackHalfWidth(fx);
        const float centre = trackCentre(fx);
        // Texture distance along the course grows slower far away (perspective).
        along += 380.0f / half / cosine;
        // Columns are cut vertically, so a sloping course needs a taller cut to keep its width.
        // Near x = 1200 the slope is 0.5 and the cosine about 0.894, which turns a half width of
        // 166 into about 186.
        const float extent = half / cosine;
        for (int y = int(centre - extent) - 3; y <= int(centre + extent) + 3; ++y) {
            const float across = (y + 0.5f - centre) / extent;  // -1 far rail, +1 near rail
            const float edge = (1.0f - std::abs(across)) * extent;  // texels inside the outline
            const float cover = smoothstep(-0.75f, 0.75f, edge);
            if (cover <= 0.0f) continue;
            glm::vec3 colour;
            const float rail = 0.80f;
            if (std::abs(across) < rail) {
                // Maps the floor between the rails to texels 96 to 416 of the wood tile, centred
                // on 256.
                colour = woodColour(256.0f + across / rail * 160.0f, along);
                // The floor is a shallow trough: darker towards the rails.
                colour *= 0.78f + 0.30f * (1.0f - std::pow(std::abs(across) / rail, 2.0f));
            } else {
                // Rails: rounded, lit from above.
                const float r = (std::abs(across) - rail) / (1.0f - rail);
                // r runs from 0 at the rail's inner edge to 1 at the outline. The far rail falls
                // from 1.1 to 0.6 and the near one from 0.75 to 0.4, so the far one looks
                // brighter.
                const float light = across < 0.0f ? 1.1f - 0.5f * r : 0.75f - 0.35f * r;
                colour = woodColour(40.0f, along * 0.8f) * 0.8f * light + glm::vec3(0.18f, 0.10f, 0.04f) * (1.0f - r) * 0.3f;
            }
            // trackLight darkens the colour and leaves the coverage alone, so a dimmed course
            // still hides the sky behind it.
            image.blendTop(x, y, colour * theme.trackLight, cover);
        }
    }
}

// A golden ring seen from the side: an ellipse with a round tube.
void paintRing(Image& image, const glm::vec2& centre, float radius, float squash, float tube) {
    // The box allows the full radius in both directions, which holds as long as squash is at most
    // 1.
    const int reach = static_cast<int>(radius + tube + 3);
    for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; ++y) {
        for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; ++x) {
            const glm::vec2 p(x + 0.5f - centre.x, y + 0.5f - centre.y);
            // Dividing x by squash turns the ellipse back into a circle. With radius 200 and
            // squash 0.42, the point 84 texels to the side gives q = 200 and lies on the ring.
            const float q = glm::length(glm::vec2(p.x / squash, p.y));
            // That division also stretches sideways distances, so they are scaled back: by 0.55 at
            // the sides, rising to 1 at the top and bottom. It is an approximation that keeps the
            // tube from getting too thin at the sides. The max avoids dividing by zero at the
            // centre.
            const float distance = std::abs(q - radius) * (0.55f + 0.45f * std::abs(p.y) / std::max(q, 1.0f));
            const float cover = 1.0f - smoothstep(tube - 0.8f, tube + 0.8f, distance);
            if (cover <= 0.0f) continue;
            const float acrossTube = std::clamp((q - radius) / tube, -1.0f, 1.0f);
            // The height of a round tube's surface: 1 along its middle line, 0 at its edges. It
            // drives both the shading and the highlight.
            const float height = std::sqrt(std::max(0.0f, 1.0f - acrossTube * acrossTube));
            const float angle = std::atan2(p.y, p.x);
            // Brightest at an angle of -2.2, which is the upper left because y grows downwards;
            // paintSphere is lit from that side too.
            const float light = 0.45f + 0.55f * height * (0.6f + 0.4f * std::cos(angle + 2.2f));
            glm::vec3 colour = glm::mix(glm::vec3(0.55f, 0.32f, 0.05f), glm::vec3(1.0f, 0.80f, 0.30f), light);
            // The high power keeps the glint to the tube's middle line, and the negated sine keeps
            // it to the upper half.
            colour += glm::vec3(1.0f, 0.95f, 0.75f) * std::pow(height, 12.0f) * 0.5f * std::max(0.0f, -std::sin(angle));
            image.blendTop(x, y, colour, cover);
        }
    }
}

// The alpha follows the square of 1 - r2, so it reaches zero smoothly at the rim and no edge
// shows. Halfway out, 0.75 squared leaves about 56 percent. Both radii must be above zero, as they
// are divisors.
void paintSoftEllipse(Image& image, const glm::vec2& centre, const glm::vec2& radii, const glm::vec3& colour, float alpha) {
    for (int y = int(centre.y - radii.y) - 2; y <= int(centre.y + radii.y) + 2; ++y) {
        for (int x = int(centre.x - radii.x) - 2; x <= int(centre.x + radii.x) + 2; ++x) {
            const glm::vec2 q = (glm::vec2(x + 0.5f, y + 0.5f) - centre) / radii;
            const float r2 = glm::dot(q, q);
            image.blendTop(x, y, colour, alpha * std::max(0.0f, 1.0f - r2) * std::max(0.0f, 1.0f - r2));
        }
    }
}

// A lit sphere; `surface` gives the colour at a unit direction in the sphere's own frame.
template <typename Surface>
void paintSphere(Image& image, const glm::vec2& centre, float radius, const glm::mat3& orientation,
                 const glm::vec3& sky, float gloss, Surface surface) {
    // Here x points right, y up and z towards the viewer, so the light comes from the upper left
    // in front.
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.7f, 0.6f));
    for (int y = int(centre.y - radius) - 2; y <= int(centre.y + radius) + 2; ++y) {
        for (int x = int(centre.x - radius) - 2; x <= int(centre.x + radius) + 2; ++x) {
            const glm::vec2 p = (glm::vec2(x + 0.5f, y + 0.5f) - centre) / radius;
            const float r = glm::length(p);
            // p is in units of the radius, so 1 / radius is one texel and the edge blends over
            // two.
            const float cover = 1.0f - smoothstep(1.0f - 1.0f / radius, 1.0f + 1.0f / radius, r);
            if (cover <= 0.0f) continue;
            // Picture rows run downwards, so y is negated to point up. The clamps keep the root
            // real in the soft edge just beyond the rim, where z becomes 0.
            const glm::vec3 n(p.x, -p.y, std::sqrt(std::max(0.0f, 1.0f - std::min(r * r, 1.0f))));
            // Only the colour lookup is rotated. Lighting uses the unrotated n, so turning the
            // sphere does not turn its highlight. Normalizing matters in the soft edge, where n is
            // slightly longer than 1.
            const glm::vec3 base = surface(glm::normalize(orientation * n));
            const float diffuse = std::max(glm::dot(n, light), 0.0f);
            const glm::vec3 reflected = glm::reflect(-light, n);
            // The view direction is taken as straight along z, so reflected.z is already the
            // cosine between the reflection and the viewer.
            const float specular = std::pow(std::max(reflected.z, 0.0f), 40.0f);
            // Zero where the surface faces the viewer and 1 at the rim, where the sky colour makes
            // up to 45 percent of the result at full gloss.
            const float fresnel = std::pow(1.0f - n.z, 3.0f);
            glm::vec3 colour = base * (0.38f + 0.72f * diffuse);
            colour = glm::mix(colour, sky, fresnel * 0.45f * gloss);
            colour += glm::vec3(1.0f) * specular * gloss;
            image.blendTop(x, y, colour, cover);
        }
    }
}

// Takes a direction as seen on screen into the sphere's own frame, pitch first and then yaw; glm
// reads these numbers column by column. With a yaw of -90 degrees and no pitch, the viewer's
// direction (0, 0, 1) becomes (-1, 0, 0), which is why the head is turned that way.
glm::mat3 turn(float yaw, float pitch) {
    const glm::mat3 aroundY(std::cos(yaw), 0.0f, -std::sin(yaw), 0.0f, 1.0f, 0.0f, std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::mat3 aroundX(1.0f, 0.0f, 0.0f, 0.0f, std::cos(pitch), std::sin(pitch), 0.0f, -std::sin(pitch), std::cos(pitch));
    return aroundY * aroundX;
}

// The marble with its little head, resting on the course at x.
void paintMascot(Image& image, const Theme& theme, float x, float radius, float headYaw) {
    // Smaller y is higher, so the marble rests a little above the course's centre line. At x =
    // 1200 that is 680 - 24.9, about 655.
    const float floor = trackCentre(x) - trackHalfWidth(x) * 0.15f;
    const glm::vec2 centre(x, floor - radius * 0.92f);
    // Painted before the marble, which then covers most of it, and shifted right, away from the
    // light.
    paintSoftEllipse(image, glm::vec2(x + radius * 0.25f, floor + radius * 0.02f), glm::vec2(radius * 1.15f, radius * 0.3f),
                     glm::vec3(0.05f, 0.02f, 0.0f), 0.55f);
    paintSphere(image, centre, radius, turn(0.6f, 0.35f), theme.skyMiddle, 1.0f,
                [](const glm::vec3& d) { return marbleColour(d); });
    // The head looks at the viewer (its face is its own -x, so turn it a quarter).
    const float headRadius = radius * 0.56f;
    // The head's centre is 1.38 radii up while the two radii add up to 1.56, so the head sinks
    // 0.18 radii into the marble. It has to be painted second to hide the overlap.
    const glm::vec2 headCentre(x + radius * 0.05f, centre.y - radius * 1.38f);
    paintSphere(image, headCentre, headRadius, turn(-kPi * 0.5f + headYaw, -0.12f), theme.skyMiddle, 0.25f,
                [](const glm::vec3& d) {
                    // Longitude is 0 along -x, which puts the face in the middle of the picture at
                    // u = 0.5. Straight up gives v = 0, the top row. The clamp guards asin against
                    // a y that rounding has pushed just past 1.
                    const float lon = std::atan2(d.z, -d.x);
                    return headColour(0.5f + lon / (2.0f * kPi), 0.5f - std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi);
                });
}

// Confetti: small tumbling cards in bright colours.
void paintConfetti(Image& image, std::uint32_t seed, int count) {
    static const glm::vec3 colours[6] = {{1.0f, 0.35f, 0.35f}, {1.0f, 0.82f, 0.2f}, {0.35f, 0.85f, 0.45f},
                                         {0.35f, 0.65f, 1.0f}, {0.85f, 0.45f, 1.0f}, {1.0f, 0.6f, 0.2f}};
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 centre(random.range(0.0f, kWidth), random.range(0.0f, kHeight));
        // Half a turn is enough, since a rectangle looks the same after 180 degrees.
        const float angle = random.range(0.0f, kPi);
        // The largest card reaches about 10.1 texels from centre to corner, so the 11-texel box
        // below holds it at any angle. Larger cards need a larger box.
        const glm::vec2 half(random.range(4.0f, 9.0f), random.range(2.0f, 4.5f));
        // The 6 has to match the number of colours in the table.
        const glm::vec3 colour = colours[random.next() % 6u];
        const glm::vec2 axisX(std::cos(angle), std::sin(angle)), axisY(-axisX.y, axisX.x);
        for (int y = int(centre.y) - 11; y <= int(centre.y) + 11; ++y) {
            for (int x = int(centre.x) - 11; x <= int(centre.x) + 11; ++x) {
                const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - centre;
                // Projecting onto the card's own axes allows a plain box test, with no need to
                // rotate the card's corners.
                const glm::vec2 local(glm::dot(p, axisX), glm::dot(p, axisY));
                const float d = std::max(std::abs(local.x) - half.x, std::abs(local.y) - half.y);
                image.blendTop(x, y, colour, 0.9f * (1.0f - smoothstep(-0.7f, 0.7f, d)));
            }
        }
    }
}

void paintScene(Image& image, const Theme& theme, float headYaw) {
    // The scene is painted from back to front, so the order of these calls decides what covers
    // what. The glow's centre lies between the middle of the marble and that of its head.
    fillBackground(image, theme, glm::vec2(1180.0f, 470.0f));
    paintBokeh(image, theme, 38);
    paintTrack(image, theme);
    // Rings ahead on the course, smaller with distance.
    for (float x : {830.0f, 980.0f}) {
        // Gives about 114 at x = 830 and 132 at x = 980, in step with the width of the course.
        const float size = trackHalfWidth(x) * 0.95f;
        paintRing(image, glm::vec2(x, trackCentre(x) - size * 0.55f), size, 0.45f, size * 0.09f);
    }
    paintMascot(image, theme, 1200.0f, 125.0f, headYaw);
    // Comes last so that it stands in front of the marble. Its fixed radius of 200 is close to
    // what the formula for the distant rings would give here.
    paintRing(image, glm::vec2(1560.0f, trackCentre(1560.0f) - 150.0f), 200.0f, 0.42f, 17.0f);
}

// ---- texts -----------------------------------------------------------------

struct Fonts {
    FontFace title{kSansBoldFont, 210};
    FontFace heading{kSansBoldFont, 120};
    FontFace button{kSansBoldFont, 46};
    FontFace label{kSansBoldFont, 26};
    FontFace body{kSansFont, 30};
    FontFace small{kSansFont, 24};
    // makeScreens tests this before it draws, and the painters below rely on that without checking
    // again.
    bool ok() const { return title.ok() && heading.ok() && button.ok() && label.ok() && body.ok() && small.ok(); }
};

TextStyle titleStyle(const Theme& theme, float outline) {
    TextStyle style;
    style.top = theme.titleTop;
    style.bottom = theme.titleBottom;
    style.outline = theme.titleOutline;
    style.outlineWidth = outline;
    style.shadowAlpha = 0.5f;
    style.shadowOffset = glm::vec2(8.0f, 10.0f);
    style.shadowBlur = 6;
    return style;
}

TextStyle plainStyle(const glm::vec3& colour, float shadow) {
    TextStyle style;
    // The same colour at both ends turns the gradient into a flat fill.
    style.top = style.bottom = colour;
    style.shadowAlpha = shadow;
    style.shadowOffset = glm::vec2(2.0f, 3.0f);
    style.shadowBlur = 2;
    return style;
}

// A rounded call-to-action button with its text centred.
void paintButton(Image& image, const Fonts& fonts, const Theme& theme, const std::string& text, const glm::vec2& topLeft) {
    // The 90 is 45 texels of space on each side and goes with the 45 at which the text starts
    // below. A corner radius of half the height makes the ends semicircles.
    const float width = fonts.button.lineWidth(text) + 90.0f, height = 86.0f;
    paintPanel(image, topLeft, glm::vec2(width, height), height * 0.5f, theme.buttonTop, theme.buttonBottom, 1.0f, 0.45f);
    // Centres the line by its full ascender and descender height, not by the letters in it, so the
    // text sits at the same height whatever it says. The extra 2 moves it down slightly.
    const float textY = topLeft.y + (height - (fonts.button.ascender() + fonts.button.descender())) * 0.5f + 2.0f;
    paintText(image, fonts.button, text, topLeft.x + 45.0f, textY, plainStyle(glm::vec3(1.0f), 0.35f));
}

// A key cap with its label, returning the x after it.
float paintKey(Image& image, const Fonts& fonts, const std::string& key, float x, float y) {
    // The minimum equals the cap's height, so short labels get a square key; longer ones get 13
    // texels on each side.
    const float width = std::max(44.0f, fonts.label.lineWidth(key) + 26.0f);
    paintPanel(image, glm::vec2(x, y), glm::vec2(width, 44.0f), 9.0f, glm::vec3(0.97f), glm::vec3(0.80f, 0.82f, 0.86f), 1.0f, 0.0f);
    const float textY = y + (44.0f - (fonts.label.ascender() + fonts.label.descender())) * 0.5f;
    paintTextCentred(image, fonts.label, key, x + width * 0.5f, textY, plainStyle(glm::vec3(0.14f, 0.16f, 0.22f), 0.0f));
    // Includes a gap of 10, so the result can be passed straight in as the x of the next key.
    return x + width + 10.0f;
}

void paintControls(Image& image, const Fonts& fonts, const glm::vec2& topLeft) {
    struct Row {
        std::vector<std::string> keys;
        const char* what;
    };
    const Row rows[] = {
        {{"W", "A", "S", "D"}, "steer the marble"},
        {{"Mouse"}, "turn the camera"},
        {{"Enter"}, "start / restart the race"},
        {{"N"}, "quick restart"},
        {{"E"}, "track editor"},
        {{"Esc"}, "quit"},
    };
    const glm::vec2 size(640.0f, 512.0f);
    paintPanel(image, topLeft, size, 26.0f, glm::vec3(0.05f, 0.06f, 0.14f), glm::vec3(0.03f, 0.03f, 0.09f), 0.62f, 0.25f);
    paintText(image, fonts.body, "Controls", topLeft.x + 34.0f, topLeft.y + 24.0f, plainStyle(glm::vec3(1.0f, 0.85f, 0.45f), 0.0f));
    float y = topLeft.y + 80.0f;
    for (const Row& row : rows) {
        float x = topLeft.x + 34.0f;
        // The caps run on from one another, but the descriptions start at a fixed 300, so they
        // line up. A row of keys therefore has to fit into 266 texels.
        for (const std::string& key : row.keys) x = paintKey(image, fonts, key, x, y);
        paintText(image, fonts.body, row.what, topLeft.x + 300.0f, y + 3.0f, plainStyle(glm::vec3(0.95f), 0.0f));
        y += 58.0f;
    }
    // Keep the space after \xB7, the Latin-1 middle dot: a hex escape takes in all the hex digits
    // that follow it, and the F of a key name is one.
    paintText(image, fonts.small, "F2 stats \xB7 F3 wireframe \xB7 F8 culling", topLeft.x + 34.0f, y + 12.0f,
              plainStyle(glm::vec3(0.72f, 0.76f, 0.86f), 0.0f));
    paintText(image, fonts.small, "F9 particle blending \xB7 F4 / F5 texture filtering", topLeft.x + 34.0f, y + 44.0f,
              plainStyle(glm::vec3(0.72f, 0.76f, 0.86f), 0.0f));
}

void paintFooter(Image& image, const Fonts& fonts, const std::string& text) {
    const float width = fonts.small.lineWidth(text) + 60.0f;
    // The panel starts 62 texels above the bottom and is 48 high, which leaves 14 below it. The
    // text's own offset of 52 puts it 10 below the panel's top, so move both together.
    paintPanel(image, glm::vec2((kWidth - width) * 0.5f, kHeight - 62.0f), glm::vec2(width, 48.0f), 24.0f,
               glm::vec3(0.05f, 0.04f, 0.10f), glm::vec3(0.03f, 0.02f, 0.06f), 0.55f, 0.0f);
    paintTextCentred(image, fonts.small, text, kWidth * 0.5f, kHeight - 52.0f, plainStyle(glm::vec3(0.92f), 0.5f));
}

// ---- the three screens -------------------------------------------------------

Image startScreen(const Fonts& fonts) {
    const Theme theme{{0.05f, 0.08f, 0.25f}, {0.22f, 0.28f, 0.62f}, {0.86f, 0.52f, 0.42f},
                      {1.0f, 0.78f, 0.45f},  {1.0f, 0.92f, 0.45f},  {0.98f, 0.50f, 0.12f},
                      {0.16f, 0.06f, 0.20f}, {1.0f, 0.62f, 0.18f},  {0.88f, 0.32f, 0.10f},
                      1.0f,                  101u};
    Image image(kWidth, kHeight);
    // The scene fills the whole picture, so texts and panels must follow it.
    paintScene(image, theme, 0.35f);
    paintText(image, fonts.title, "Zorvel", 110.0f, 40.0f, titleStyle(theme, 7.0f));
    paintText(image, fonts.body, "Roll fast, steer true, collect every ring.", 124.0f, 300.0f,
              plainStyle(glm::vec3(0.93f, 0.94f, 1.0f), 0.5f));
    paintButton(image, fonts, theme, "Press Enter to race", glm::vec2(120.0f, 370.0f));
    paintControls(image, fonts, glm::vec2(120.0f, 500.0f));
    return image;
}

Image winScreen(const Fonts& fonts) {
    const Theme theme{{0.35f, 0.10f, 0.28f}, {0.90f, 0.45f, 0.30f}, {1.0f, 0.80f, 0.45f},
                      {1.0f, 0.95f, 0.65f},  {1.0f, 0.96f, 0.60f},  {1.0f, 0.62f, 0.10f},
                      {0.30f, 0.08f, 0.12f}, {0.30f, 0.78f, 0.40f}, {0.10f, 0.50f, 0.22f},
                      1.0f,                  202u};
    Image image(kWidth, kHeight);
    paintScene(image, theme, 0.15f);
    // Goes over the scene but under the texts, so no card hides a letter. Its seed is separate
    // from the theme's, so changing one does not move what the other places.
    paintConfetti(image, 303u, 260);
    paintText(image, fonts.heading, "New best time!", 110.0f, 90.0f, titleStyle(theme, 6.0f));
    paintText(image, fonts.body, "Every ring collected, faster than ever before.", 124.0f, 250.0f,
              plainStyle(glm::vec3(1.0f), 0.55f));
    paintButton(image, fonts, theme, "Press Enter to race again", glm::vec2(120.0f, 330.0f));
    paintFooter(image, fonts, "N quick restart \xB7 E track editor \xB7 Esc quit");
    return image;
}

Image loseScreen(const Fonts& fonts) {
    // The 0.72 darkens only the course; the rings and the marble keep their light and stand out
    // against the dark sky.
    const Theme theme{{0.02f, 0.03f, 0.10f}, {0.12f, 0.16f, 0.36f}, {0.36f, 0.30f, 0.48f},
                      {0.50f, 0.60f, 1.0f},  {0.92f, 0.96f, 1.0f},  {0.55f, 0.68f, 0.95f},
                      {0.05f, 0.06f, 0.16f}, {0.95f, 0.42f, 0.28f}, {0.72f, 0.16f, 0.18f},
                      0.72f,                 404u};
    Image image(kWidth, kHeight);
    paintScene(image, theme, -0.25f);
    paintText(image, fonts.heading, "Not fast enough", 110.0f, 90.0f, titleStyle(theme, 6.0f));
    paintText(image, fonts.body, "All rings collected, but the best time still stands.", 124.0f, 250.0f,
              plainStyle(glm::vec3(0.90f, 0.92f, 1.0f), 0.55f));
    paintButton(image, fonts, theme, "Press Enter to retry", glm::vec2(120.0f, 330.0f));
    paintFooter(image, fonts, "N quick restart \xB7 E track editor \xB7 Esc quit");
    return image;
}

}  // namespace

bool makeScreens(const std::string& folder) {
    // The fonts are loaded once and shared by the three screens; if one fails to load, no file is
    // written.
    const Fonts fonts;
    if (!fonts.ok()) return false;
    // Screens are painted and saved one at a time, and && stops at the first failure: later ones
    // are not painted, while files already written stay in the folder.
    return startScreen(fonts).savePng(folder + "/Startscreen.png", false) &&
           winScreen(fonts).savePng(folder + "/YouWin.png", false) &&
           loseScreen(fonts).savePng(folder + "/YouLose.png", false);
}

}  // namespace pelk::imagegen

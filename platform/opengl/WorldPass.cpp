/*
 * Draws the scene into the window once for each active camera, lowest depth first, with the
 * overlays on top. Draw works out a view (rectangle, matrix, eye position) per camera, or two for
 * a stereo one, and hands it to DrawCamera. That draws opaque mesh parts at once, gathers
 * transparent parts, lines and particles in one list, then sorts and draws the list. Meshes use
 * this class's own program and the rest goes through the shared batch, so the two take turns with
 * the GL state and each must select its program again before drawing.
 */
#include "platform/opengl/WorldPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/opengl/GlBlend.h"
#include "platform/opengl/GlFog.h"
#include "platform/opengl/GlMeshCache.h"
#include "platform/opengl/GlTextureCache.h"
#include "platform/opengl/QuadBatch.h"
#include "platform/opengl/ViewOverlays.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/ParticleDrawable.h"
#include "platform/render/SceneFog.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TwoPointLine.h"
#include "platform/render/ViewCamera.h"
#include "platform/viewer/StereoViewer.h"
#include "platform/viewer/ViewFrameEffect.h"

namespace silkline {

namespace {

// The position passes through world space because the fog is computed from it. Normals have a
// matrix of their own, so uneven scaling leaves them at right angles to the surface.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Meshes count v from the bottom of the image, textures are stored from the top.
    vUv = vec2(aUv.x * uTiling.x, (1.0 - aUv.y) * uTiling.y);
    gl_Position = uViewProjection * world;
}
)";

// After the version line and the fog's part.
constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform int uLit;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform int uFogged;
uniform int uAdditive;
out vec4 outColour;
void main() {
    vec4 colour = texture(uTexture, vUv) * uColour;
    if (uLit != 0) {
        float facing = max(dot(normalize(vNormal), uToSun), 0.0);
        colour.rgb *= uAmbient + uSunColour * facing;
    }
    if (uFogged != 0) colour.rgb = Fogged(colour.rgb, vWorld, uAdditive != 0);
    outColour = colour;
}
)";

// One shared instance, made on first use and kept until the program ends, so pointers to it in a
// PartDraw stay valid.
const SurfaceMaterial& DefaultMaterial() {
    static const SurfaceMaterial material;
    return material;
}

// The mesh parts a drawable draws: material i on part i; materials past the last part draw
// the last part again, and a drawable without materials draws every part in the default look.
struct PartDraw {
    // For a mesh without parts this is 0 and stands for the whole index buffer.
    size_t part;
    const SurfaceMaterial* material;
};

// Something transparent, drawn after every opaque surface in this order.
struct Layered {
    // Layer and then order decide first; distance only settles ties between them.
    int layer = 0;
    int order = 0;
    float distance = 0.0f;
    // Exactly one of mesh, line and particles is set in each entry, and draw has a meaning only
    // beside mesh.
    const MeshDrawable* mesh = nullptr;
    PartDraw draw{0, nullptr};
    const TwoPointLine* line = nullptr;
    const ParticleDrawable* particles = nullptr;
};

// The drawable must have a mesh, which DrawCamera checks before calling.
std::vector<PartDraw> PartsOf(const MeshDrawable& drawable) {
    std::vector<PartDraw> draws;
    const MeshGeometry& mesh = *drawable.mesh;
    // Counting at least one part gives a mesh without parts its single draw and keeps parts - 1
    // below from wrapping round.
    const size_t parts = std::max<size_t>(mesh.parts.size(), 1);
    if (drawable.MaterialCount() == 0) {
        for (size_t p = 0; p < parts; ++p)
            draws.push_back({p, &DefaultMaterial()});
        return draws;
    }
    for (size_t i = 0; i < drawable.MaterialCount(); ++i) {
        const SurfaceMaterial* material = drawable.SharedMaterial(i);
        // Three materials on two parts draw parts 0, 1 and 1 again; one material on three parts
        // draws part 0 alone. An empty slot gets the default look.
        draws.push_back({std::min(i, parts - 1), material ? material : &DefaultMaterial()});
    }
    return draws;
}

// The six planes of a view's frustum, from its view-projection matrix (each a, b, c, d with
// a x + b y + c z + d >= 0 inside).
struct Frustum {
    float planes[6][4];

    // Row 3 of the matrix gives a point's w and row i its x, y or z, and inside means -w <= x <= w
    // and likewise for the others. So row 3 plus row 0 is the left plane and row 3 minus row 0 the
    // right one.
    explicit Frustum(const Matrix4& m) {
        for (int i = 0; i < 3; ++i) {
            for (int side = 0; side < 2; ++side) {
                float* plane = planes[i * 2 + side];
                const float sign = side == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c)
                    plane[c] = m.At(3, c) + sign * m.At(i, c);
                const float length =
                    std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
                // Dividing by the normal's length turns the plane's value into a real distance,
                // which MaySee compares with a radius. A plane with no normal is left alone rather
                // than divided by 0.
                if (length > 0.0f) {
                    for (int c = 0; c < 4; ++c)
                        plane[c] /= length;
                }
            }
        }
    }

    // A sphere is rejected only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // behind is kept and one 2.5 behind is dropped. One just outside a corner may still pass,
    // which costs a draw but never loses anything visible.
    bool MaySee(const Vector3& centre, float radius) const {
        for (const auto& p : planes) {
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        }
        return true;
    }
};

}  // namespace

WorldPass::WorldPass(GlMeshCache& meshes, GlTextureCache& textures, QuadBatch& batch)
    : meshes_(meshes),
      textures_(textures),
      batch_(batch),
      overlays_(std::make_unique<ViewOverlays>(textures, batch)) {
    std::string error;
    // GLSL wants the version line first and a function before its use, so the fog's source goes
    // between that line and kFragment, which calls Fogged. If the build fails, Draw still clears
    // the window but draws no camera.
    if (!program_.Build(kVertex, std::string("#version 330 core\n") + GlFog::kGlsl + kFragment,
                        &error))
        Log::Error("The mesh shader could not be built: " + error);
}

WorldPass::~WorldPass() = default;

namespace {

// The camera's rectangle of the window, in pixels from the bottom left.
void PixelRect(const ViewCamera& camera, int width, int height, int& x, int& y, int& w, int& h) {
    // These fractions count from the bottom left as glViewport does, so y is not flipped. In a
    // window 800 wide, x 0.5 and width 0.5 give 400 and 400.
    x = static_cast<int>(std::lround(camera.viewport.x * static_cast<float>(width)));
    y = static_cast<int>(std::lround(camera.viewport.y * static_cast<float>(height)));
    w = static_cast<int>(std::lround(camera.viewport.width * static_cast<float>(width)));
    h = static_cast<int>(std::lround(camera.viewport.height * static_cast<float>(height)));
}

// The first active effect on the camera's object wins and further ones are ignored; null means
// there is none.
const ViewFrameEffect* FrameOn(const ViewCamera& camera) {
    for (const ViewFrameEffect* frame : camera.Object().FindAll<ViewFrameEffect>()) {
        if (frame->IsActiveAndEnabled()) return frame;
    }
    return nullptr;
}

}  // namespace

void WorldPass::Draw(Runtime& runtime, int width, int height) {
    std::vector<ViewCamera*> cameras;
    for (ViewCamera* camera : runtime.FindAll<ViewCamera>()) {
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // Later cameras draw over earlier ones, and a stable sort keeps those of equal depth in the
    // order they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const ViewCamera* a, const ViewCamera* b) { return a->depth < b->depth; });
    // The scissor also limits glClear, so a rectangle left on would leave part of the window
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The count runs over the whole frame: a part seen by two cameras or by both eyes counts
    // twice.
    meshPartsDrawn_ = 0;
    if (!program_.IsValid()) return;
    for (ViewCamera* camera : cameras) {
        View view;
        PixelRect(*camera, width, height, view.x, view.y, view.width, view.height);
        // An empty rectangle shows nothing, and a height of 0 would be divided by for the stereo
        // aspect.
        if (view.width <= 0 || view.height <= 0) continue;
        const SceneObject& object = camera->Object();
        // Both eyes share these directions, which particles and end-on lines use to face the view.
        view.right = object.Right();
        view.up = object.Up();
        const StereoViewer* stereo = StereoViewer::On(*camera);
        if (!stereo) {
            view.viewProjection = camera->ViewProjectionMatrix();
            view.eye = object.Position();
            DrawCamera(runtime, *camera, view);
            if (const ViewFrameEffect* frame = FrameOn(*camera))
                overlays_->DrawFrame(*frame, view.width, view.height);
            continue;
        }
        // Each eye gets half the camera's rectangle and sees from half the eyes' distance to
        // its side; its picture is as tall as the camera's and half as wide.
        const int half = view.width / 2;
        const float aspect = static_cast<float>(half) / static_cast<float>(view.height);
        // The limits keep the projection finite: the angle stays below 180 degrees, the near plane
        // above 0 and the far plane beyond the near one, however the camera is set.
        const Matrix4 projection = Matrix4::Perspective(
            std::clamp(camera->fieldOfView, 0.01f, 179.0f), aspect,
            std::max(camera->nearPlane, 1e-4f),
            std::max(camera->farPlane, std::max(camera->nearPlane, 1e-4f) * 1.001f));
        for (StereoViewer::Eye side : {StereoViewer::Eye::Left, StereoViewer::Eye::Right}) {
            View eye = view;
            eye.width = half;
            // The right eye is aligned to the right edge. A width of 801 gives two halves of 400,
            // the second starting at 401, with one column left between them.
            if (side == StereoViewer::Eye::Right) eye.x += view.width - half;
            const float offset =
                stereo->eyeSeparation * (side == StereoViewer::Eye::Left ? -0.5f : 0.5f);
            // The view matrix applies first, then the sideways shift in the camera's own space,
            // then the projection. The world moves against the eye: a separation of 0.06 puts the
            // left eye at -0.03, so the world shifts by +0.03.
            eye.viewProjection =
                projection * Matrix4::Translation({-offset, 0.0f, 0.0f}) * camera->ViewMatrix();
            // Fog, sorting and the facing of lines are measured from this eye, not from the
            // camera's centre.
            eye.eye = stereo->EyePosition(side);
            DrawCamera(runtime, *camera, eye);
            // The viewport is still the one DrawCamera set, so the overlays land in this eye's
            // half. The reticle comes last to stay above the lens.
            overlays_->DrawLens(eye.width, eye.height);
            overlays_->DrawReticle(runtime, *camera, eye.width, eye.height);
        }
    }
    // Whatever is drawn next gets the whole window back.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void WorldPass::DrawCamera(Runtime& runtime, const ViewCamera& camera, const View& view) {
    glViewport(view.x, view.y, view.width, view.height);
    // glClear ignores the viewport, so only the scissor keeps this camera from wiping the others'
    // rectangles.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    // DepthOnly keeps the colours of earlier cameras but lets this one draw over them. With
    // neither setting nothing is cleared, and earlier depth still hides what lies behind it.
    if (camera.clear == ViewCamera::Clear::Colour) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == ViewCamera::Clear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Matrix4& viewProjection = view.viewProjection;
    const Vector3 eye = view.eye;
    const GlFog fog = GlFog::Of(SceneFog::Of(runtime), eye);
    const SceneLighting& light = SceneLighting::Of(runtime);
    // The shader takes the direction towards the sun and does not normalise it, so it is reversed
    // and given unit length here.
    const Vector3 toSun = -light.sunDirection.Normalized();

    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uTexture", 0);
    program_.Set("uToSun", toSun.x, toSun.y, toSun.z);
    program_.Set("uSunColour", light.sunColour.r, light.sunColour.g, light.sunColour.b);
    program_.Set("uAmbient", light.ambient.r, light.ambient.g, light.ambient.b);
    fog.Set(program_);

    // Serves both the opaque surfaces and the sorted list. It sets only what differs between parts
    // and relies on the view's uniforms set above; depth, blending and culling are up to the
    // caller.
    auto drawPart = [&](const MeshDrawable& drawable, const PartDraw& draw) {
        const MeshGeometry& mesh = *drawable.mesh;
        const SceneObject& object = drawable.Object();
        const Matrix4 model = Matrix4::TranslationRotationScale(
            object.Position(), object.Rotation(), object.LossyScale());
        const SurfaceMaterial& material = *draw.material;
        program_.Use();
        program_.Set("uModel", model);
        // The inverse transpose keeps normals at right angles to their surface when the scale
        // differs between axes.
        program_.SetMatrix3("uNormalMatrix", model.Inverse().Transposed());
        program_.Set("uTiling", material.tilingU, material.tilingV);
        // An opaque material ignores its colour's alpha; the texture's alpha is still multiplied
        // in.
        program_.Set("uColour", material.colour.r, material.colour.g, material.colour.b,
                     material.blend == SurfaceMaterial::Blend::Opaque ? 1.0f : material.colour.a);
        program_.Set("uLit", material.lit ? 1 : 0);
        program_.Set("uFogged", material.fogged ? 1 : 0);
        program_.Set("uAdditive", material.blend == SurfaceMaterial::Blend::Additive ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(material.mainTexture.Get(), true));
        meshes_.Bind(drawable.mesh);
        uint32_t first = 0;
        uint32_t count = static_cast<uint32_t>(mesh.indices.size());
        if (!mesh.parts.empty()) {
            first = mesh.parts[draw.part].firstIndex;
            count = mesh.parts[draw.part].indexCount;
        }
        ++meshPartsDrawn_;
        // The last argument is a byte offset into the bound index buffer: a first index of 36
        // becomes 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    };

    std::vector<Layered> layered;
    // All of this is set anew for each view, because the previous one ended with depth testing and
    // culling off and blending on.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Equal depth must pass, or a further opaque material that draws the last part again would be
    // hidden by the first.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed: a surface that faces the camera turns clockwise on screen.
    glFrontFace(GL_CW);
    const Frustum frustum(viewProjection);
    for (MeshDrawable* drawable : runtime.FindAll<MeshDrawable>()) {
        // PartsOf and drawPart both follow the mesh pointer without checking it, so drawables
        // without a mesh must stop here.
        if (!drawable->IsVisible() || !drawable->mesh || drawable->mesh->indices.empty()) continue;
        // What lies wholly outside the view costs no draw at all.
        const GlMeshCache::Buffers& buffers = meshes_.Get(drawable->mesh);
        const SceneObject& object = drawable->Object();
        const Vector3 scale = object.LossyScale();
        // The sphere grows by the largest axis so that it still holds the mesh under uneven
        // scaling. Mirrored axes count by size: a scale of (1, 2, -3) gives 3.
        const float largest =
            std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        const Vector3 centre =
            object.TransformPoint(Vector3(buffers.centre[0], buffers.centre[1], buffers.centre[2]));
        if (!frustum.MaySee(centre, buffers.radius * largest)) continue;
        for (const PartDraw& draw : PartsOf(*drawable)) {
            // One drawable may mix both kinds: its opaque parts are drawn now and the others wait
            // in the list.
            if (draw.material->blend == SurfaceMaterial::Blend::Opaque) {
                drawPart(*drawable, draw);
            } else {
                // The parts of a drawable share its position and so its distance; the stable sort
                // then keeps them in material order.
                layered.push_back({.layer = drawable->sortingLayer,
                                   .order = drawable->sortingOrder,
                                   .distance = Vector3::Distance(object.Position(), eye),
                                   .mesh = drawable,
                                   .draw = draw});
            }
        }
    }
    for (TwoPointLine* line : runtime.FindAll<TwoPointLine>()) {
        if (!line->IsVisible()) continue;
        // A line is sorted by its middle alone, however long it is.
        const Vector3 middle = (line->WorldPoint(0) + line->WorldPoint(1)) * 0.5f;
        layered.push_back({.layer = line->sortingLayer,
                           .order = line->sortingOrder,
                           .distance = Vector3::Distance(middle, eye),
                           .line = line});
    }
    for (ParticleDrawable* particles : runtime.FindAll<ParticleDrawable>()) {
        if (!particles->IsVisible()) continue;
        layered.push_back({.layer = particles->sortingLayer,
                           .order = particles->sortingOrder,
                           .distance = Vector3::Distance(particles->Object().Position(), eye),
                           .particles = particles});
    }
    // Lower layers and orders draw first, and within the same ones the far before the near. An
    // item of layer 0 at distance 2 comes before one of layer 1 at distance 50, but in one layer
    // and order the item at 50 comes first.
    std::stable_sort(layered.begin(), layered.end(), [](const Layered& a, const Layered& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });

    // Transparent things are seen through one another: they test depth but do not write it.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const Vector3 right = view.right;
    const Vector3 up = view.up;
    // One pass spans the whole list, so neighbouring lines and particles with the same texture and
    // blending share a draw call.
    batch_.Begin(viewProjection, fog);
    for (const Layered& item : layered) {
        if (item.mesh) {
            // Quads still waiting belong behind this mesh; without the flush they would be drawn
            // after it and break the sorted order.
            batch_.Flush();
            const SurfaceMaterial& material = *item.draw.material;
            GlBlend::Use(material.blend == SurfaceMaterial::Blend::Additive);
            // A flush that drew something has turned culling off.
            glEnable(GL_CULL_FACE);
            drawPart(*item.mesh, item.draw);
        } else if (item.line) {
            const TwoPointLine& line = *item.line;
            const Vector3 a = line.WorldPoint(0), b = line.WorldPoint(1);
            const Vector3 along = b - a;
            const Vector3 toEye = eye - (a + b) * 0.5f;
            // The cross product is at right angles to both the line and the direction to the eye,
            // so the flat ribbon turns its broad side to the viewer.
            Vector3 side = Vector3::Cross(along, toEye);
            // A line without length, or one pointing straight at the eye, gives almost no cross
            // product to normalise; the view's right stands in.
            if (side.SqrMagnitude() < 1e-12f) side = right;
            // Half the width goes to each side: a width of 0.2 puts the corners 0.1 from the line.
            side = side.Normalized() * (line.width * 0.5f);
            const SurfaceMaterial* material = line.SharedMaterial(0);
            const Colour c = line.colour;
            const Colour tint = material ? material->colour : Colour::White();
            const Colour k{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
            batch_.SetAdditive(material && material->blend == SurfaceMaterial::Blend::Additive);
            batch_.SetTexture(
                textures_.Get(material ? material->mainTexture.Get() : nullptr, true));
            const Vector3 p0 = a + side, p1 = b + side, p2 = b - side, p3 = a - side;
            // The texture's u runs along the line from its first point to its second, and v runs
            // across it.
            batch_.Quad({p0.x, p0.y, p0.z, 0, 0, k.r, k.g, k.b, k.a},
                        {p1.x, p1.y, p1.z, 1, 0, k.r, k.g, k.b, k.a},
                        {p2.x, p2.y, p2.z, 1, 1, k.r, k.g, k.b, k.a},
                        {p3.x, p3.y, p3.z, 0, 1, k.r, k.g, k.b, k.a});
        } else if (item.particles) {
            Ref<ParticleEmitter> emitter = item.particles->Emitter();
            // Particles whose emitter is gone are passed over.
            if (!emitter) continue;
            const SurfaceMaterial* material = item.particles->SharedMaterial(0);
            const Colour tint = material ? material->colour : Colour::White();
            batch_.SetAdditive(material && material->blend == SurfaceMaterial::Blend::Additive);
            batch_.SetTexture(material && material->mainTexture
                                  ? textures_.Get(material->mainTexture.Get(), true)
                                  : textures_.Dot());
            for (const ParticleEmitter::Particle& p : emitter->Particles()) {
                // Each particle is a square parallel to the view plane, and its size is the full
                // edge: size 2 reaches 1 from the centre each way. Positions are taken as world
                // coordinates.
                const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                const Colour k{p.colour.r * tint.r, p.colour.g * tint.g, p.colour.b * tint.b,
                               p.colour.a * tint.a};
                const Vector3 tl = p.position - r + u, tr = p.position + r + u;
                const Vector3 br = p.position + r - u, bl = p.position - r - u;
                batch_.Quad({tl.x, tl.y, tl.z, 0, 0, k.r, k.g, k.b, k.a},
                            {tr.x, tr.y, tr.z, 1, 0, k.r, k.g, k.b, k.a},
                            {br.x, br.y, br.z, 1, 1, k.r, k.g, k.b, k.a},
                            {bl.x, bl.y, bl.z, 0, 1, k.r, k.g, k.b, k.a});
            }
        }
    }
    // The last quads are drawn here, so this has to come before the depth state changes.
    batch_.End();
    // Clearing depth obeys this mask; left off, the next camera's depth clear would do nothing.
    glDepthMask(GL_TRUE);
    // The overlays drawn next lie flat over the picture and must not be hidden by the scene's
    // depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace silkline

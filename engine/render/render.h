#pragma once
// The render module's public surface: include this to draw.
//   RenderWorld     one per Engine; lighting, fog, ground for shadows, visibility
//   MeshRenderer, Camera, DirectionalLight, PointLight, LineRenderer, ParticleSystem
//                   components
//   Mesh, meshes::box/sphere/capsule/cylinder/cone/plane, Material         resources
//   Renderer        the GLES 3 renderer (needs a context)
//   Presenter       WindowPresenter (SDL2) / OffscreenPresenter (EGL), screenshots
#include "engine/render/components.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/point_light.h"
#include "engine/render/presenter.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

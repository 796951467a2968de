// Dear ImGui's OpenGL3 backend picks its dialect when it is compiled; this
// is its ES 3 build (see the header). Its functions come through epoxy, as
// the desktop build's and the renderer's do.
#include <epoxy/gl.h>
// epoxy declares ES's functions already; the backend's ES header would
// declare them a second time, so it is marked as read.
#define __gles2_gl3_h_ 1
// epoxy also defines desktop enums, and the backend takes GL_POLYGON_MODE
// as a sign that glPolygonMode exists, which ES lacks.
#undef GL_POLYGON_MODE
#define IMGUI_IMPL_OPENGL_ES3
#define ImGui_ImplOpenGL3_Init ImGui_ImplOpenGLEs3_Init
#define ImGui_ImplOpenGL3_Shutdown ImGui_ImplOpenGLEs3_Shutdown
#define ImGui_ImplOpenGL3_NewFrame ImGui_ImplOpenGLEs3_NewFrame
#define ImGui_ImplOpenGL3_RenderDrawData ImGui_ImplOpenGLEs3_RenderDrawData
#define ImGui_ImplOpenGL3_CreateFontsTexture ImGui_ImplOpenGLEs3_CreateFontsTexture
#define ImGui_ImplOpenGL3_DestroyFontsTexture ImGui_ImplOpenGLEs3_DestroyFontsTexture
#define ImGui_ImplOpenGL3_CreateDeviceObjects ImGui_ImplOpenGLEs3_CreateDeviceObjects
#define ImGui_ImplOpenGL3_DestroyDeviceObjects ImGui_ImplOpenGLEs3_DestroyDeviceObjects
// The backend's own types, renamed too so the two builds never share a name.
#define ImGui_ImplOpenGL3_Data ImGui_ImplOpenGLEs3_Data
#include "imgui_impl_opengl3.cpp"

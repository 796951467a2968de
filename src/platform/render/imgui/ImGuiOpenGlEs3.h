#pragma once
// The interface's OpenGL drawing for OpenGL ES 3 contexts: Dear ImGui's
// OpenGL3 backend compiled a second time with its ES switches, its entry
// points renamed so that it links beside the desktop build. Each does what
// the ImGui_ImplOpenGL3_ function of the same name does.
struct ImDrawData;

bool ImGui_ImplOpenGLEs3_Init(const char* glslVersion);
void ImGui_ImplOpenGLEs3_Shutdown();
void ImGui_ImplOpenGLEs3_NewFrame();
void ImGui_ImplOpenGLEs3_RenderDrawData(ImDrawData* drawData);
bool ImGui_ImplOpenGLEs3_CreateFontsTexture();
void ImGui_ImplOpenGLEs3_DestroyFontsTexture();
bool ImGui_ImplOpenGLEs3_CreateDeviceObjects();
void ImGui_ImplOpenGLEs3_DestroyDeviceObjects();

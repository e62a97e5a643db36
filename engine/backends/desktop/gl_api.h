// GlApi: the OpenGL 3.3 core entry points the desktop renderer uses, loaded from the current
// context through the window library's look-up (SDL_GL_GetProcAddress). A table per renderer (no process-wide pointers); Load
// fails, naming the first missing entry point, when the context lacks one.
#pragma once

#include <GL/glcorearb.h>

#include <string>

namespace pw {

// The single list behind both the members of GlApi and the look-ups in GlApi::Load. A row gives
// the pointer type, the member's name without its gl prefix, and the exact entry point name, which
// Load turns into the string it looks up. One new row is enough to declare a function and to load
// it, and it also makes that function a requirement: Load fails on a context that lacks it. The
// type must match the entry point, since Load casts the untyped address to it and the compiler
// cannot notice a wrong pairing.
#define PW_GL_FUNCTIONS(X)                                          \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                   \
    X(PFNGLGETERRORPROC, GetError, glGetError)                      \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                      \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                         \
    X(PFNGLENABLEPROC, Enable, glEnable)                            \
    X(PFNGLDISABLEPROC, Disable, glDisable)                         \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                \
    X(PFNGLCLEARPROC, Clear, glClear)                               \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                   \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                   \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                      \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                   \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)          \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)          \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog) \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)          \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)       \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)          \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation) \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)             \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)          \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog) \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)       \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation) \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv) \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray) \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays) \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray) \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)    \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f, glVertexAttrib3f)    \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f, glVertexAttrib2f)    \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)          \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)             \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)       \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)             \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                \
    X(PFNGLFINISHPROC, Finish, glFinish)

// A plain table of pointers with no link to the context they came from. Load has to succeed, with
// that context current, before a member is called. After a failed Load the rows before the missing
// one are already filled, so one non-null member does not prove that the table is complete; the
// result of Load does.
struct GlApi {
// Turns one row into one member: the row for glClear becomes `PFNGLCLEARPROC Clear = nullptr;`.
// The third argument is not used here, only in Load.
#define PW_GL_MEMBER(type, member, name) type member = nullptr;
    // Declares the members in the order of the list, which is also the order Load fills them in.
    // Each starts null, so a call made before Load goes through a null pointer instead of an
    // indeterminate one.
    PW_GL_FUNCTIONS(PW_GL_MEMBER)
#undef PW_GL_MEMBER

    // Loads every entry point from the current context; false with the missing name in `error`.
    bool Load(void* (*getProcAddress)(const char*), std::string& error);
};

}  // namespace pw

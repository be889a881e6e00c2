/*
 * Builds one GL program from an effect's text and keeps a copy of each parameter's value on the
 * CPU side, so values can be set at any time and reach GL once the effect is on. Create splits the
 * text, links the program and fills m_params from GL's active uniforms and the names the source
 * declares. Callers reach those entries through handles, which are one-based positions in
 * m_handles. Typed setters convert to the uniform's kind and end in SetValue, which uploads at
 * once only while this is the active effect; otherwise Begin sends everything stored. Release
 * empties the tables, so handles taken before it lose their meaning.
 */
#include "graphics/gl/GlShader.h"

#include "graphics/gl/GlFingerprint.h"

#include "framework/Log.h"
#include "framework/Text.h"
#include "graphics/Matrix4.h"
#include "graphics/gl/GlFixedProgram.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Lumra {

namespace {

// Goes behind the effect text in the vertex stage. The #undef ends the renaming of main, so a real
// main can be defined that calls the effect's. Depth 0..w becomes GL's -w..w: with w = 2, z = 0
// gives -2, z = 1 gives 0 and z = 2 gives 2.
constexpr char kVertexEpilogue[] = "\n#undef main\n"
                                   "uniform float wyrm_FlipY;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    wyrm_effect_main();\n"
                                   "    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n"
                                   "    gl_Position.y *= wyrm_FlipY;\n"
                                   "}\n";

// Strips '\r' as well, since getline removes only the '\n' of a line that ends in both. A line of
// blanks gives an empty string.
std::string Trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// Words of the source's lines, for the names it declares.
void ScanDeclarations(const std::string& source, std::vector<std::string>& techniques,
                      std::vector<std::string>& uniforms, std::vector<std::string>& samplers)
{
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(Trimmed(line));
        std::string first;
        std::string second;
        std::string third;
        // Words a short line lacks stay empty, and the tests on the third word then skip it. The
        // text is read before any preprocessing, so a declaration inside an #if counts whichever
        // stage takes it.
        words >> first >> second >> third;
        if (first == "#pragma" && second == "technique" && !third.empty()) {
            techniques.push_back(third);
        } else if (first == "uniform" && !third.empty()) {
            // Cuts "mBones[4];" to "mBones". When the semicolon stands apart from the name nothing
            // is found, and npos keeps the whole word.
            const std::size_t end = third.find_first_of("[;");
            const std::string name = third.substr(0, end);
            uniforms.push_back(name);
            // A prefix test, so sampler2D and the other sampler types all match. The order of this
            // list later decides the texture units.
            if (second.rfind("sampler", 0) == 0) {
                samplers.push_back(name);
            }
        }
    }
}

// Number of four-byte components in one element of a uniform. The default of 1 covers scalars as
// well as type 0, so UploadUniform never divides by zero.
std::size_t BaseCount(std::uint32_t type)
{
    switch (type) {
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
    case GL_FLOAT_MAT2:
        return 4;
    case GL_FLOAT_MAT3:
        return 9;
    case GL_FLOAT_MAT4:
        return 16;
    default:
        return 1;
    }
}

// Types whose values are stored as ints: GL takes bools through the integer calls. GL_UNSIGNED_INT
// is not among them; StoreInts and LoadInts test for it themselves.
bool IsIntegerType(std::uint32_t type)
{
    switch (type) {
    case GL_INT:
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4:
    case GL_BOOL:
    case GL_BOOL_VEC2:
    case GL_BOOL_VEC3:
    case GL_BOOL_VEC4:
    case GL_SAMPLER_2D:
        return true;
    default:
        return false;
    }
}

} // namespace

void SplitEffectSource(const std::string& effect, std::string& vertex, std::string& fragment)
{
    // Stands when the effect text has no "#version" line of its own.
    std::string version = "#version 330 core";
    std::string rest;
    std::istringstream lines(effect);
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        if (!found && Trimmed(line).rfind("#version", 0) == 0) {
            version = Trimmed(line);
            found = true;
            rest += "\n"; // keeps the line numbers of the compiler's messages
            continue;
        }
        // getline dropped the line break. Putting it back also ends the last line, so the epilogue
        // cannot run into it.
        rest += line;
        rest += '\n';
    }
    vertex =
        version + "\n#define WYRM_VERTEX_STAGE 1\n#define main wyrm_effect_main\n#line 1\n" + rest + kVertexEpilogue;
    // No renaming and no epilogue here: the fragment stage runs the effect's own main.
    fragment = version + "\n#define WYRM_FRAGMENT_STAGE 1\n#line 1\n" + rest;
}

cGLShader::cGLShader(cGLRenderer* renderer) : m_renderer(renderer) {}

cGLShader::~cGLShader()
{
    // Release calls into the renderer while a program and the context exist, so the renderer has
    // to outlive the shader.
    cGLShader::Release();
}

void cGLShader::Fail(const std::string& text)
{
    // A box of the compiler's words before the start's own box would say the
    // same twice, and name no file. One log line, however many the compiler wrote.
    std::string line = text;
    // Trailing breaks go first; otherwise the replacement below would turn them into blanks at the
    // end of the log line.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    std::replace(line.begin(), line.end(), '\n', ' ');
    GetLog()->Write(kLogFail, u"cGLShader::Create, %s", line);
}

// An effect without text is refused before Release, so an earlier program stays usable. After a
// failed compile the shader is empty, because Release has already run.
bool cGLShader::Create(const ShaderDesc& desc)
{
    const ShaderStageDesc& stage = desc.stages[0];
    if (stage.effect.empty() || stage.kind != kShaderStageEffect) {
        Fail("the effect has no text");
        return false;
    }
    Release();
    std::string vertex;
    std::string fragment;
    SplitEffectSource(stage.effect, vertex, fragment);
    char log[4096];
    m_program = BuildGLProgram(vertex.c_str(), fragment.c_str(), log, sizeof(log));
    if (m_program == 0) {
        Fail(std::string("the effect does not compile: ") + log);
        return false;
    }

    std::vector<std::string> uniforms;
    std::vector<std::string> samplers;
    // Scans the effect text and not the split stages, which keeps the epilogue's uniform out of
    // the list. Technique names are appended directly to m_techniques, which is empty only because
    // Release ran above.
    ScanDeclarations(stage.effect, m_techniques, uniforms, samplers);
    GLint active = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &active);
    for (GLint i = 0; i < active; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        Param param;
        param.name = name;
        // GL reports an array by its first element: "mBones[0]" with size 4 is kept as "mBones"
        // with size 4, the form in which the source scan and the callers name it.
        if (const std::size_t bracket = param.name.find('['); bracket != std::string::npos) {
            param.name.resize(bracket);
        }
        // The epilogue's wyrm_FlipY is set by PrepareDraw and takes no value from callers.
        if (param.name.rfind("wyrm_", 0) == 0) {
            continue;
        }
        param.location = glGetUniformLocation(m_program, param.name.c_str());
        param.type = type;
        param.size = size;
        m_params.push_back(std::move(param));
    }
    // Names the source declares but the compiler dropped still take values.
    for (const std::string& name : uniforms) {
        // Entries added by this loop are searched too, so a name declared in both stages is added
        // once.
        const bool known =
            std::any_of(m_params.begin(), m_params.end(), [&](const Param& p) { return p.name == name; });
        if (!known) {
            // Keeps location -1 and type 0: SetValue and GetValue work on it, while UploadUniform
            // returns before any GL call.
            Param param;
            param.name = name;
            m_params.push_back(std::move(param));
        }
    }
    // Samplers take texture units in the order the source declares them.
    glUseProgram(m_program);
    for (Param& param : m_params) {
        const auto it = std::find(samplers.begin(), samplers.end(), param.name);
        if (it != samplers.end()) {
            // find gives the first match, so a sampler declared twice keeps its first place: with
            // tA, tB, tA in the list, tA gets unit 0 and tB unit 1.
            param.unit = int(it - samplers.begin());
            // A sampler the compiler dropped still uses up its number, so the units of the others
            // do not depend on what was dropped. glUniform1i writes to the current program, hence
            // the glUseProgram before the loop.
            if (param.location >= 0) {
                glUniform1i(param.location, param.unit);
            }
        }
    }
    glUseProgram(0);
    // This is -1 when the uniform is not active, and PrepareDraw then leaves it alone.
    m_flipLocation = glGetUniformLocation(m_program, "wyrm_FlipY");

    // BindTextureUnit falls back on this single white texel when a sampler has no usable texture,
    // so a shader that multiplies by the lookup leaves its colour unchanged.
    cTexture* white = nullptr;
    const std::uint32_t pixel = 0xFFFFFFFFu;
    if (!m_renderer->CreateTexture(&white) || white == nullptr) {
        return false;
    }
    m_white = white;
    return m_white->Create(1, 1, kTextureManaged) && m_white->Fill(&pixel, 4, 1);
}

// Every step tests for or tolerates an empty state, so it can run on a shader that was never
// created and twice in a row. Without a context no GL call is made and the program's number is
// simply forgotten.
bool cGLShader::Release()
{
    // Draws held back may still use the program.
    if (m_program != 0 && cGLRenderer::ContextAlive()) {
        m_renderer->FlushRecordedDraws();
    }
    // End has to come before the deletion: GL keeps a program alive while it is current, and the
    // renderer would go on pointing to this shader.
    if (m_begun) {
        End();
    }
    if (m_program != 0 && cGLRenderer::ContextAlive()) {
        glDeleteProgram(m_program);
    }
    m_program = 0;
    m_techniques.clear();
    m_currentTechnique = 0;
    m_params.clear();
    m_handles.clear();
    delete m_white;
    m_white = nullptr;
    return true;
}

// m_begun alone is not enough. Another effect may have begun since, and a glUniform call would
// then write into that effect's program.
bool cGLShader::IsActive() const
{
    return m_begun && m_renderer->GetActiveShader() == this;
}

bool cGLShader::Begin()
{
    if (m_program == 0) {
        return false;
    }
    glUseProgram(m_program);
    m_begun = true;
    m_renderer->SetActiveShader(this);
    // Brings the program up to date with values set while the effect was off. glUniform calls
    // write to the current program, so glUseProgram has to come first.
    for (const Param& param : m_params) {
        Upload(param);
    }
    return true;
}

bool cGLShader::End()
{
    if (!m_begun) {
        return false;
    }
    m_begun = false;
    // If another effect has registered itself in the meantime, its entry stays.
    if (m_renderer->GetActiveShader() == this) {
        m_renderer->SetActiveShader(nullptr);
    }
    if (cGLRenderer::ContextAlive()) {
        glUseProgram(0);
    }
    return true;
}

// Only pass 0 exists, and nothing is bound here because Begin has already selected the program.
bool cGLShader::BeginPass(std::uint32_t pass)
{
    return m_begun && pass == 0;
}

bool cGLShader::EndPass()
{
    return m_begun;
}

bool cGLShader::WorldViewProjection(cMatrix4* out) const
{
    for (const Param& param : m_params) {
        // A matrix that was never set has an empty value; the size test then fails and *out stays
        // untouched.
        if (param.name == "mWVP" && param.value.size() == 16 * sizeof(float)) {
            std::memcpy(out->Data(), param.value.data(), param.value.size());
            return true;
        }
    }
    return false;
}

// Sets again what may have changed since Begin: the current program, the flip, which depends on
// the renderer's state, and the texture bindings, which belong to the context and not to the
// program. Plain uniforms stay in the program object and need no new upload.
void cGLShader::PrepareDraw()
{
    glUseProgram(m_program);
    if (m_flipLocation >= 0) {
        glUniform1f(m_flipLocation, m_renderer->FlipsY() ? -1.0f : 1.0f);
    }
    for (const Param& param : m_params) {
        if (param.unit >= 0) {
            BindTextureUnit(param);
        }
    }
}

void cGLShader::MixInto(cGLFingerprint& print) const
{
    print.Mix(m_program);
    print.Mix(std::uint64_t(m_currentTechnique));
    for (const Param& param : m_params) {
        // Values without a location cannot change the picture, so setting one leaves the hash as
        // it was.
        if (param.location >= 0 && param.unit < 0) {
            print.MixBytes(param.value.data(), param.value.size());
        }
    }
}

// The handle is the entry's index plus one: the first is 1, and 0 is left to mean "not found".
// Looking up a name appends a new entry each time, so two handles may stand for one target, and
// the list grows until Release.
int cGLShader::NewHandle(bool technique, int index)
{
    m_handles.push_back({technique, index});
    return int(m_handles.size());
}

int cGLShader::GetTechniqueByName(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    const auto it = std::find(m_techniques.begin(), m_techniques.end(), name);
    return it == m_techniques.end() ? 0 : NewHandle(true, int(it - m_techniques.begin()));
}

bool cGLShader::GetTechnique(int index, int* handle)
{
    if (handle == nullptr || index < 0 || index >= int(m_techniques.size())) {
        return false;
    }
    // Hands out an existing handle again, so calling GetCurrentTechnique every frame does not make
    // the list grow.
    for (std::size_t h = 0; h < m_handles.size(); ++h) {
        if (m_handles[h].technique && m_handles[h].index == index) {
            *handle = int(h + 1);
            return true;
        }
    }
    *handle = NewHandle(true, index);
    return true;
}

int cGLShader::GetCurrentTechnique()
{
    int handle = 0;
    // Without any declared technique, index 0 is out of range and the result is 0.
    return GetTechnique(m_currentTechnique, &handle) ? handle : 0;
}

// Parameter handles are refused like those out of range. No GL state changes, as all techniques
// share one program.
bool cGLShader::SetTechnique(int h)
{
    if (h <= 0 || h > int(m_handles.size()) || !m_handles[std::size_t(h - 1)].technique) {
        return false;
    }
    m_currentTechnique = m_handles[std::size_t(h - 1)].index;
    return true;
}

int cGLShader::GetParameterByName(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        if (m_params[i].name == name) {
            return NewHandle(false, int(i));
        }
    }
    return 0;
}

// Returns null for 0, for a handle out of range and for a technique's handle. The pointer leads
// into m_params and holds until Release or Create changes that list.
cGLShader::Param* cGLShader::Find(int handle)
{
    if (handle <= 0 || handle > int(m_handles.size()) || m_handles[std::size_t(handle - 1)].technique) {
        return nullptr;
    }
    return &m_params[std::size_t(m_handles[std::size_t(handle - 1)].index)];
}

void cGLShader::BindTextureUnit(const Param& param)
{
    // The cast gives null for a null pointer and for a texture of another kind; both end up with
    // the white texel and a size of 1 by 1.
    auto* texture = dynamic_cast<cGLTexture*>(param.texture);
    std::uint32_t name = texture != nullptr ? texture->Name() : 0;
    if (name == 0 && m_white != nullptr) {
        name = static_cast<cGLTexture*>(m_white)->Name();
    }
    glActiveTexture(GL_TEXTURE0 + GLenum(param.unit));
    glBindTexture(GL_TEXTURE_2D, name);
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    if (texture != nullptr && texture->GetImage() != nullptr) {
        width = texture->GetImage()->Width();
        height = texture->GetImage()->Height();
    }
    // The renderer's record has to follow every binding, because a frame's hash takes the textures
    // from it and not from the parameters.
    m_renderer->NoteTextureBound(std::uint32_t(param.unit), name, width, height);
}

void cGLShader::Upload(const Param& param)
{
    // Bytes stored for a sampler are never sent: its uniform holds the unit number from Create,
    // and a value written over it would point the sampler at another unit.
    if (param.unit >= 0) {
        BindTextureUnit(param);
        return;
    }
    UploadUniform(param.location, param.type, param.size, param.value);
}

// Keeps just the values UploadUniform could send, and copies them, so a later SetValue does not
// alter what was captured. Samplers are left out.
void cGLShader::CaptureUniforms(std::vector<UniformValue>& out) const
{
    out.clear();
    for (const Param& param : m_params) {
        if (param.unit < 0 && param.location >= 0 && !param.value.empty()) {
            out.push_back({param.location, param.type, param.size, param.value});
        }
    }
}

// Leaves this program current. Samplers are skipped, since PrepareDraw binds the textures before
// the next draw.
void cGLShader::ReloadUniforms()
{
    if (m_program == 0) {
        return;
    }
    glUseProgram(m_program);
    for (const Param& param : m_params) {
        if (param.unit < 0) {
            Upload(param);
        }
    }
}

// The program that the location belongs to must be current. Being static, it can replay captured
// values without their shader object.
void cGLShader::UploadUniform(int location, std::uint32_t type, int size, const std::vector<std::uint8_t>& value)
{
    if (location < 0 || value.empty()) {
        return;
    }
    struct {
        int location;
        std::uint32_t type;
        int size;
        const std::vector<std::uint8_t>& value;
    } param{location, type, size, value};
    const std::size_t base = BaseCount(param.type);
    // Whole elements only, and no more than the uniform has. For a mat4 array of size 4, 200 bytes
    // give 200 / 64 = 3 matrices, and 320 bytes give 5, cut to 4. A vec4 with 12 bytes gives 0,
    // and GL keeps its old value.
    const GLsizei count = GLsizei(std::min<std::size_t>(param.value.size() / (4 * base), std::size_t(param.size)));
    if (count == 0) {
        return;
    }
    const auto* floats = reinterpret_cast<const GLfloat*>(param.value.data());
    const auto* ints = reinterpret_cast<const GLint*>(param.value.data());
    switch (param.type) {
    case GL_FLOAT:
        glUniform1fv(param.location, count, floats);
        break;
    case GL_FLOAT_VEC2:
        glUniform2fv(param.location, count, floats);
        break;
    case GL_FLOAT_VEC3:
        glUniform3fv(param.location, count, floats);
        break;
    case GL_FLOAT_VEC4:
        glUniform4fv(param.location, count, floats);
        break;
    // Stored row-major for row vectors; GLSL reads them as vector * matrix.
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(param.location, count, GL_TRUE, floats);
        break;
    // Nine floats without padding between the rows, 36 bytes for each matrix.
    case GL_FLOAT_MAT3:
        glUniformMatrix3fv(param.location, count, GL_TRUE, floats);
        break;
    case GL_FLOAT_MAT2:
        glUniformMatrix2fv(param.location, count, GL_TRUE, floats);
        break;
    case GL_INT:
    case GL_BOOL:
        glUniform1iv(param.location, count, ints);
        break;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        glUniform2iv(param.location, count, ints);
        break;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        glUniform3iv(param.location, count, ints);
        break;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        glUniform4iv(param.location, count, ints);
        break;
    case GL_UNSIGNED_INT:
        glUniform1uiv(param.location, count, reinterpret_cast<const GLuint*>(param.value.data()));
        break;
    default:
        break;
    }
}

// Replaces the whole stored value with raw bytes; any conversion to the uniform's type has to
// happen before this call. Null data with zero bytes empties the value, after which nothing is
// uploaded and GL keeps the last one.
bool cGLShader::SetValue(int h, const void* data, std::uint32_t bytes)
{
    Param* param = Find(h);
    if (param == nullptr || (data == nullptr && bytes > 0)) {
        return false;
    }
    param->value.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + bytes);
    // While the effect is off the value just waits here for the next Begin.
    if (IsActive()) {
        Upload(*param);
    }
    return true;
}

bool cGLShader::GetValue(int h, void* out, std::uint32_t bytes)
{
    Param* param = Find(h);
    if (param == nullptr || (out == nullptr && bytes > 0)) {
        return false;
    }
    // Asking for more than is stored gives zeros at the end: 16 bytes from a 4-byte value are 4
    // copied and 12 zero. The answer comes from the stored copy, not from GL.
    std::memset(out, 0, bytes);
    std::memcpy(out, param->value.data(), std::min<std::size_t>(bytes, param->value.size()));
    return true;
}

bool cGLShader::StoreFloats(int handle, const float* values, std::size_t count)
{
    Param* param = Find(handle);
    if (param == nullptr) {
        return false;
    }
    if (IsIntegerType(param->type)) {
        // Converts value by value toward zero, so 2.9 is stored as 2.
        std::vector<int> ints(values, values + count);
        return SetValue(handle, ints.data(), std::uint32_t(count * 4));
    }
    return SetValue(handle, values, std::uint32_t(count * 4));
}

bool cGLShader::StoreInts(int handle, const int* values, std::size_t count)
{
    Param* param = Find(handle);
    if (param == nullptr) {
        return false;
    }
    // Type 0 means the program does not use the uniform, so there is nothing to convert to. The
    // ints are kept as they are, and LoadInts makes the same test to read them back unchanged.
    if (param->type != 0 && !IsIntegerType(param->type) && param->type != GL_UNSIGNED_INT) {
        std::vector<float> floats(values, values + count);
        return SetValue(handle, floats.data(), std::uint32_t(count * 4));
    }
    return SetValue(handle, values, std::uint32_t(count * 4));
}

bool cGLShader::LoadFloats(int handle, float* out, std::size_t count)
{
    Param* param = Find(handle);
    if (param == nullptr || out == nullptr) {
        return false;
    }
    if (IsIntegerType(param->type)) {
        std::vector<int> ints(count, 0);
        // The result can be ignored: the handle and the buffer have both been checked.
        GetValue(handle, ints.data(), std::uint32_t(count * 4));
        std::copy(ints.begin(), ints.end(), out);
        return true;
    }
    return GetValue(handle, out, std::uint32_t(count * 4));
}

bool cGLShader::LoadInts(int handle, int* out, std::size_t count)
{
    Param* param = Find(handle);
    if (param == nullptr || out == nullptr) {
        return false;
    }
    if (param->type != 0 && !IsIntegerType(param->type) && param->type != GL_UNSIGNED_INT) {
        std::vector<float> floats(count, 0.0f);
        GetValue(handle, floats.data(), std::uint32_t(count * 4));
        for (std::size_t i = 0; i < count; ++i) {
            // Cuts toward zero, so a stored 2.9 reads as 2.
            out[i] = int(floats[i]);
        }
        return true;
    }
    return GetValue(handle, out, std::uint32_t(count * 4));
}

// Going through StoreInts lets a flag drive a float uniform too, which then receives 1.0 or 0.0.
bool cGLShader::SetBool(int h, bool value)
{
    const int v = value ? 1 : 0;
    return StoreInts(h, &v, 1);
}

bool cGLShader::SetBoolArray(int h, const bool* values, std::uint32_t count)
{
    if (values == nullptr) {
        return false;
    }
    // Widened to ints, the form in which GL takes bool uniforms.
    std::vector<int> ints(values, values + count);
    return StoreInts(h, ints.data(), count);
}

bool cGLShader::GetBool(int h, bool* out)
{
    int v = 0;
    if (out == nullptr || !LoadInts(h, &v, 1)) {
        return false;
    }
    *out = v != 0;
    return true;
}

bool cGLShader::GetBoolArray(int h, bool* out, std::uint32_t count)
{
    std::vector<int> ints(count, 0);
    if (out == nullptr || !LoadInts(h, ints.data(), count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        out[i] = ints[i] != 0;
    }
    return true;
}

// Gathers the matrices into one flat array before storing, so a null entry anywhere in the list
// fails with the old value intact.
bool cGLShader::StoreMatrices(int handle, const cMatrix4* const* values, std::uint32_t count, bool transpose)
{
    if (values == nullptr) {
        return false;
    }
    std::vector<float> floats;
    floats.reserve(std::size_t(count) * 16);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (values[i] == nullptr) {
            return false;
        }
        const cMatrix4 m = transpose ? MatrixTranspose(*values[i]) : *values[i];
        floats.insert(floats.end(), m.Data(), m.Data() + 16);
    }
    return StoreFloats(handle, floats.data(), floats.size());
}

// Matrices beyond the stored value come out as zeros. A null entry stops the loop with the
// matrices before it already written.
bool cGLShader::LoadMatrices(int handle, cMatrix4* const* out, std::uint32_t count, bool transpose)
{
    std::vector<float> floats(std::size_t(count) * 16, 0.0f);
    if (out == nullptr || !LoadFloats(handle, floats.data(), floats.size())) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (out[i] == nullptr) {
            return false;
        }
        // 64 bytes are the 16 floats of one matrix.
        std::memcpy(out[i]->Data(), floats.data() + std::size_t(i) * 16, 64);
        if (transpose) {
            *out[i] = MatrixTranspose(*out[i]);
        }
    }
    return true;
}

bool cGLShader::SetMatrix(int h, const cMatrix4& value)
{
    const cMatrix4* one = &value;
    return StoreMatrices(h, &one, 1, false);
}

bool cGLShader::SetMatrixArray(int h, const cMatrix4* values, std::uint32_t count)
{
    std::vector<const cMatrix4*> pointers;
    // The null test in the loop condition avoids arithmetic on a null pointer; the return below
    // then reports the failure.
    for (std::uint32_t i = 0; values != nullptr && i < count; ++i) {
        pointers.push_back(values + i);
    }
    return values != nullptr && StoreMatrices(h, pointers.data(), count, false);
}

bool cGLShader::SetMatrixPointerArray(int h, const cMatrix4* const* values, std::uint32_t count)
{
    return StoreMatrices(h, values, count, false);
}

bool cGLShader::SetMatrixTranspose(int h, const cMatrix4& value)
{
    const cMatrix4* one = &value;
    return StoreMatrices(h, &one, 1, true);
}

bool cGLShader::SetMatrixTransposeArray(int h, const cMatrix4* values, std::uint32_t count)
{
    std::vector<const cMatrix4*> pointers;
    for (std::uint32_t i = 0; values != nullptr && i < count; ++i) {
        pointers.push_back(values + i);
    }
    return values != nullptr && StoreMatrices(h, pointers.data(), count, true);
}

bool cGLShader::SetMatrixTransposePointerArray(int h, const cMatrix4* const* values, std::uint32_t count)
{
    return StoreMatrices(h, values, count, true);
}

bool cGLShader::GetMatrix(int h, cMatrix4* out)
{
    // The address of the parameter serves as a list of one. A null out is caught in LoadMatrices
    // as a null entry.
    return LoadMatrices(h, &out, 1, false);
}

bool cGLShader::GetMatrixArray(int h, cMatrix4* out, std::uint32_t count)
{
    std::vector<cMatrix4*> pointers;
    for (std::uint32_t i = 0; out != nullptr && i < count; ++i) {
        pointers.push_back(out + i);
    }
    return out != nullptr && LoadMatrices(h, pointers.data(), count, false);
}

bool cGLShader::GetMatrixPointerArray(int h, cMatrix4** out, std::uint32_t count)
{
    return LoadMatrices(h, out, count, false);
}

// Undoes SetMatrixTranspose, as transposing twice gives the first matrix back.
bool cGLShader::GetMatrixTranspose(int h, cMatrix4* out)
{
    return LoadMatrices(h, &out, 1, true);
}

bool cGLShader::GetMatrixTransposeArray(int h, cMatrix4* out, std::uint32_t count)
{
    std::vector<cMatrix4*> pointers;
    for (std::uint32_t i = 0; out != nullptr && i < count; ++i) {
        pointers.push_back(out + i);
    }
    return out != nullptr && LoadMatrices(h, pointers.data(), count, true);
}

bool cGLShader::GetMatrixTransposePointerArray(int h, cMatrix4** out, std::uint32_t count)
{
    return LoadMatrices(h, out, count, true);
}

// The text is kept next to the parameter's bytes and never goes to GL.
bool cGLShader::SetString(int h, const char* value)
{
    Param* param = Find(h);
    if (param == nullptr || value == nullptr) {
        return false;
    }
    param->text = value;
    return true;
}

// The pointer leads into the parameter's own string and holds until the next SetString on it or
// until Release.
bool cGLShader::GetString(int h, const char** out)
{
    Param* param = Find(h);
    if (param == nullptr || out == nullptr) {
        return false;
    }
    *out = param->text.c_str();
    return true;
}

bool cGLShader::SetTexture(int h, cTexture* texture)
{
    Param* param = Find(h);
    if (param == nullptr) {
        return false;
    }
    // Only the pointer is kept, so the texture has to stay alive until it is replaced here or the
    // shader is released. Null brings the white texel back.
    param->texture = texture;
    if (IsActive() && param->unit >= 0) {
        BindTextureUnit(*param);
    }
    return true;
}

// Gives what SetTexture stored, so null and not the white texel when nothing was set.
bool cGLShader::GetTexture(int h, cTexture** out)
{
    Param* param = Find(h);
    if (param == nullptr || out == nullptr) {
        return false;
    }
    *out = param->texture;
    return true;
}

} // namespace Lumra

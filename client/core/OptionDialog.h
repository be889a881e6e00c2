#pragma once

#include "client/core/Dialog.h"
#include "client/core/HostBinding.h"
#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/ResizingBox.h"
#include "ui/ScrollText.h"
#include "ui/SpinControl.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cClientHost;
class cRenderer;

// The options window: music and effect volumes (0..10), the game's
// language, the open-source licences (under their title, with a button that
// closes them) and a button that quits the game.
// Every change is saved to the settings file at once and applied at once;
// a new language, once confirmed, restarts the client at the title.
class cOptionDialog : public cRoot, public cDialog, public cHostBinding {
public:
    enum : std::int32_t { kModeSettings = 0, kModeLicence = 1 };
    static constexpr std::int32_t kLicenceSize = 600;
    // The licences' title band above the view; its close button below it.
    static constexpr std::int32_t kLicenceTitleHeight = 44;
    static constexpr std::int32_t kLicenceCloseGap = 8;
    // The framed window around the title and the view: the view stands this
    // far inside the frame's edges, on the frame's flat paper.
    static constexpr std::int32_t kLicencePadding = 24;

    cOptionDialog();
    ~cOptionDialog() override;
    cOptionDialog(const cOptionDialog&) = delete;
    cOptionDialog& operator=(const cOptionDialog&) = delete;

    // Built closed: it draws and takes input once opened.
    bool Init(cClientHost* app, cRenderer* renderer);
    bool SetPosition(std::int32_t x, std::int32_t y);
    // The settings page, drawn and taking input; always opens.
    bool Open() override;
    using cDialog::Update;
    bool Update(const UIInputEvent* events, int count) override;
    bool Render() override;
    bool Release() override;
    // Presses inside the window (or anywhere while the list or the licences
    // are open) belong to the window.
    bool Contains(std::int32_t x, std::int32_t y) const override;
    bool Closed() const override { return m_hidden; }
    // Hidden, drawing nothing and taking no input.
    void Close() override;

    bool ShowLicence();
    bool Save();
    bool LoadSettings();
    void ShowSettings();

    std::int32_t Mode() const { return m_mode; }
    // This frame's Escape closed the licences or the language list: it
    // closes nothing else.
    bool EscapeTaken() const { return m_escapeTaken; }
    cStaticText& Window() { return m_window; }
    cButton& LicenceButton() { return m_licenceButton; }
    cButton& ExitButton() { return m_exitButton; }
    cSpinTextBox& MusicSpinner() { return m_music; }
    cSpinTextBox& EffectSpinner() { return m_effect; }
    cComboBox& LanguageList() { return m_language; }
    cScrollText& LicenceView() { return m_licence; }
    cResizingBox& LicenceFrame() { return m_licenceFrame; }
    cStaticText& LicenceTitle() { return m_licenceTitle; }
    cButton& LicenceCloseButton() { return m_licenceClose; }

private:
    bool CreateWindowText(const std::string& font);
    bool CreateButton(cButton& button, const char16_t* image, std::uint32_t textId, const char16_t* sound,
                      const std::string& font, std::int32_t fontSize);
    bool CreateSpinner(cSpinTextBox& spinner, const std::string& font);
    bool CreateLanguageList(const std::string& font);
    bool CreateLicenceView(const std::string& font);
    // The licences' view, title and close button, shown and taking input.
    void ShowLicenceParts(bool shown);
    bool OnVolumeChanged(bool music, std::int32_t value);
    bool OnLanguageChanged();

    cStaticText m_window;
    cButton m_licenceButton;
    cButton m_exitButton;
    cSpinTextBox m_music;
    cSpinTextBox m_effect;
    cComboBox m_language;
    cResizingBox m_licenceFrame;
    cScrollText m_licence;
    cStaticText m_licenceTitle;
    cButton m_licenceClose;
    std::int32_t m_mode = kModeSettings;
    bool m_escapeTaken = false;
    // Closed (and before Init): Render and Update do nothing.
    bool m_hidden = true;
};

// The licence file's bytes up to the first zero as UTF-8, in UTF-16.
std::u16string LicenceText(const std::string& bytes);

} // namespace Lumra

#pragma once
// The About page (FrameSub(6)) and its centred frame FrameAbout (5430 × 6495
// twips): the version line, the contact picture (chat link), the mail label
// (mail link) and the help label (the help manual). Links are built only from
// the settings and opened only through openExternal, which accepts http, https,
// mailto and the help file. The three links are tab stops that Enter or Space
// opens, as a click does, and screen readers press.

#include "pages/page.h"
#include "platform/widgets/clicklabel.h"

#include <QFrame>
#include <QUrl>

class QLabel;

namespace pk {

// The version text of the caption and the About page (two trailing blanks).
inline const QString kVersionText = QStringLiteral("Pelora V6.1  ");

// FrameAbout.
class AboutFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 5430;
    static constexpr int kHeightTwips = 6495;

    explicit AboutFrame(QWidget* parent = nullptr);
    void setVersionText(const QString& text);
    QString versionText() const;

    // The chat link: endpoint + "/msgrd?V=1&Uin=" + account + "&Site=Pelora&Menu=yes";
    // empty when the endpoint is not an http(s) address or the account is not a
    // plain account name.
    static QUrl chatLink();
    // "mailto:" + address + "?subject=关于Pelora&body=您好,"; empty when the
    // address is not a plain mail address.
    static QUrl mailLink();

    // The three click handlers; false when nothing was opened.
    bool openChat();
    bool openMail();   // also minimises the main window, opened or not
    bool openHelp();

    QLabel* versionLabel() const { return version_; }
    ClickLabel* contactPicture() const { return contact_; }
    ClickLabel* mailLabel() const { return mail_; }
    ClickLabel* helpLabel() const { return help_; }

    // Re-reads the mail address from the settings into the mail label.
    void refreshFromSettings();

private:
    QLabel* version_ = nullptr;       // LabelappVer
    ClickLabel* contact_ = nullptr;   // ImageQQ(0)
    ClickLabel* mail_ = nullptr;      // Labelmail(2)
    ClickLabel* help_ = nullptr;      // LabelHelp
};

class AboutPage : public Page {
    Q_OBJECT
public:
    // The page's layout group: FrameAbout centred on the page, at least 150 from its top.
    struct Layout {
        TwipRect FrameAbout{0, 0, AboutFrame::kWidthTwips, AboutFrame::kHeightTwips};
        void arrange(const ShellLayout& shell);
        bool operator==(const Layout&) const = default;
    };

    explicit AboutPage(PageContext& context, QWidget* parent = nullptr);

    // The version line shows the program's version.
    void initControls() override;
    void arrange(const ShellLayout& shell) override;

    AboutFrame* frameAbout() const { return about_; }
    const Layout& layout() const { return layout_; }

private:
    AboutFrame* about_ = nullptr;
    Layout layout_;
};

} // namespace pk

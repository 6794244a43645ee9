#pragma once
// The About page's frame (5430 × 6495 twips): the version line, the contact
// picture (chat link), the mail label (mail link) and the help label (the help
// manual). Links are built only from the settings and opened only through
// openExternal, which accepts http, https, mailto and the help file.

#include <QFrame>
#include <QUrl>

class QLabel;

namespace pk {

class AboutPage : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 5430;
    static constexpr int kHeightTwips = 6495;

    explicit AboutPage(QWidget* parent = nullptr);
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
    QLabel* contactPicture() const { return contact_; }
    QLabel* mailLabel() const { return mail_; }
    QLabel* helpLabel() const { return help_; }

    // Re-reads the mail address from the settings into the mail label.
    void refreshFromSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* version_ = nullptr;  // LabelappVer
    QLabel* contact_ = nullptr;  // ImageQQ(0)
    QLabel* mail_ = nullptr;     // Labelmail(2)
    QLabel* help_ = nullptr;     // LabelHelp
};

} // namespace pk

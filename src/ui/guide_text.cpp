/*
 * Builds the guide's step-by-step text for one port as a single string of lines joined by
 * newlines. The lines are mostly Turkish. Button names are quoted exactly as the guide window
 * labels its buttons, and the server path comes from the shared setting.
 */
#include "ui/guide_window.h"

#include "core/settings.h"

#include <QStringList>

namespace quorvane {

// The port is formatted once and substituted into the first line, into step 9 and into the closing
// note, so all three always agree.
QString _guide_steps_text(qint64 port) {
    const QString p = QString::number(port);
    const QStringList lines = {
        QStringLiteral("Port %1 dinlemeye açıldı.").arg(p),
        QStringLiteral("macOS, Full Disk Access’i uygulamaya sessizce vermez — bu adımları bir kez "
                       "tamamlayın:"),
        QString(),
        QStringLiteral(
            "1) Aşağıdaki “Open Full Disk Access” düğmesine basın (System Settings açılır)."),
        QString(),
        QStringLiteral("2) System Settings → Privacy & Security → Full Disk Access"),
        QString(),
        QStringLiteral("3) + düğmesine tıklayın (gerekirse şifre ile kilidi açın)."),
        QString(),
        QStringLiteral("4) Cmd+Shift+G → şu yolu yapıştırın → Open:"),
        QStringLiteral("     ") + SSHD_PATH_STR,
        QString(),
        QStringLiteral("5) Listede sshd satırının tikini AÇIK yapın."),
        QStringLiteral("   sshd-keygen-wrapper de açık kalsın (Remote Login / port 22)."),
        QString(),
        QStringLiteral("6) İsteğe bağlı: General → Sharing → Remote Login → Off, bekleyin, On."),
        QString(),
        QStringLiteral("7) Kamera / transfer disk takılıysa çıkarıp yeniden takın."),
        QString(),
        QStringLiteral("8) “Verify volume access” ile kontrol edin."),
        QStringLiteral("   (SSH anahtarı yoksa ekrandaki Terminal komutunu çalıştırın; sayı > 0 "
                       "olmalı, Operation not "
                       "permitted olmamalı.)"),
        QString(),
        QStringLiteral("9) Skarvel (Endpoint) → SSH Port %1 → Apply → Start Sync.").arg(p),
        QString(),
        QStringLiteral(
            "Not: Port 22 zaten sshd-keygen-wrapper FDA’sı ile çalışır. Ek dinleyici (%1) için "
            "/usr/sbin/sshd’yi ayrıca açmanız gerekir.")
            .arg(p),
    };
    // The join adds no trailing newline, so the text ends with the note.
    return lines.join(u'\n');
}

} // namespace quorvane

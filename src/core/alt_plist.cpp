/*
 * Produces the LaunchDaemon job for a port by filling one fixed XML property-list template. The
 * label, sshd path and log paths come from the settings header, and the port is the only variable
 * input. The same port therefore always yields identical bytes.
 */
#include "core/alt_plist.h"

#include "core/settings.h"

namespace quorvane {

// The multi-argument arg() replaces %1 to %5 in a single pass, so a value that itself contains
// "%2" is not substituted a second time.
QByteArray build_alt_plist(int port) {
    // None of the values holds a character that XML would need escaped.
    const QString doc =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n"
                       "<dict>\n"
                       "\t<key>KeepAlive</key>\n"
                       "\t<true/>\n"
                       "\t<key>Label</key>\n"
                       "\t<string>%1</string>\n"
                       "\t<key>ProgramArguments</key>\n"
                       "\t<array>\n"
                       "\t\t<string>%2</string>\n"
                       "\t\t<string>-D</string>\n"
                       "\t\t<string>-p</string>\n"
                       "\t\t<string>%3</string>\n"
                       "\t</array>\n"
                       "\t<key>RunAtLoad</key>\n"
                       "\t<true/>\n"
                       "\t<key>StandardErrorPath</key>\n"
                       "\t<string>%4</string>\n"
                       "\t<key>StandardOutPath</key>\n"
                       "\t<string>%5</string>\n"
                       "</dict>\n"
                       "</plist>\n")
            .arg(ALT_LABEL, SSHD_BIN, QString::number(port), ALT_ERR_LOG, ALT_OUT_LOG);
    // UTF-8 matches the encoding the XML declaration names.
    return doc.toUtf8();
}

} // namespace quorvane

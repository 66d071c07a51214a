/*
 * Checks that build_alt_plist produces one exact XML job document for a port, and that
 * read_current_port gets the same port back from that document. The first test pins every byte for
 * port 2222, so any change to key order, indentation, label, program path or log paths must also
 * be made in the expected text. The second writes the document for ports at both ends of the valid
 * range into a FakeWorld and reads each one back through the property-list path alone.
 */
#include "core/alt_plist.h"
#include "core/current_port.h"
#include "support/fake_env.h"

#include <gtest/gtest.h>

using namespace quorvane;

TEST(AltPlist, IsTheExactDocumentForAPort) {
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n"
                                "<dict>\n"
                                "\t<key>KeepAlive</key>\n"
                                "\t<true/>\n"
                                "\t<key>Label</key>\n"
                                "\t<string>com.quorvane.sshd-altport</string>\n"
                                "\t<key>ProgramArguments</key>\n"
                                "\t<array>\n"
                                "\t\t<string>/usr/sbin/sshd</string>\n"
                                "\t\t<string>-D</string>\n"
                                "\t\t<string>-p</string>\n"
                                "\t\t<string>2222</string>\n"
                                "\t</array>\n"
                                "\t<key>RunAtLoad</key>\n"
                                "\t<true/>\n"
                                "\t<key>StandardErrorPath</key>\n"
                                "\t<string>/var/log/quorvane-sshd-altport.err</string>\n"
                                "\t<key>StandardOutPath</key>\n"
                                "\t<string>/var/log/quorvane-sshd-altport.out</string>\n"
                                "</dict>\n"
                                "</plist>\n";
    EXPECT_EQ(build_alt_plist(2222), expected);
    // Two calls give equal bytes, so the document holds nothing that changes from one call to the
    // next.
    EXPECT_EQ(build_alt_plist(2222), build_alt_plist(2222));
}

TEST(AltPlist, ReadsBackAsItsPortAtTheEdgesOfTheRange) {
    test::FakeWorld world;
    // 1 and 65535 are the lowest and highest valid ports, and 2222 sits between them.
    for (const int port : {1, 2222, 65535}) {
        const QByteArray doc = build_alt_plist(port);
        // The port is written in plain decimal as the last argument, right after -p; for port 1
        // that is "<string>1</string>" with no padding.
        EXPECT_TRUE(doc.contains("\t\t<string>-p</string>\n\t\t<string>" +
                                 QByteArray::number(port) + "</string>\n\t</array>\n"));
        // Every pass uses the same path, and write_file replaces the previous port's document.
        const QString plist = world.path(QStringLiteral("job.plist"));
        test::write_file(plist, doc);
        // The state path names a file that is never created, so the result can only come from the
        // property list.
        EXPECT_EQ(read_current_port(world.path(QStringLiteral("missing")), plist), port);
    }
}

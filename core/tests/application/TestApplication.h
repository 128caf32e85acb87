#pragma once
// An application object whose settings live in a temporary folder.

#include <CoreRT/Application.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        // A name of its own keeps tests that run at once from meeting as
        // instances of one program.
        name = "CoreTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        application = std::make_unique<CoreRT::Application>(name, "1.2.3", "QRN", "qrn.example");
    }

    void TearDown() override { application.reset(); }

    QTemporaryDir settingsFolder;
    std::string name;
    std::unique_ptr<CoreRT::Application> application;
};

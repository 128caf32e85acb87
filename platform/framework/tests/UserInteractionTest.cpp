#include "Framework/QtFwk/UIMCommand.h"
#include "Framework/QtFwk/UserInteractionManager.h"

#include <gtest/gtest.h>

using QtFwk::UIMCommand;
using QtFwk::UserInteractionManager;

namespace {

struct Target {
    int fits = 0;
    bool wire = false;
    virtual ~Target() = default;
    virtual void fit() { ++fits; }
    void toggle() { wire = !wire; }
};

struct Derived : Target {
    int derivedFits = 0;
    void fit() override { ++derivedFits; }
};

}  // namespace

TEST(UserInteraction, KeyTextsNameQtKeys)
{
    EXPECT_EQ(UIMCommand::keyFromText("Space"), int(Qt::Key_Space));
    EXPECT_EQ(UIMCommand::keyFromText("W"), int(Qt::Key_W));
    EXPECT_EQ(UIMCommand::keyFromText("Ctrl+F"), int(Qt::ControlModifier) | int(Qt::Key_F));
    EXPECT_EQ(UIMCommand::keyFromText(""), 0);
    EXPECT_EQ(UIMCommand::keyFromText("NoSuchKey"), 0);
}

TEST(UserInteraction, CommandsRunTheirMemberThroughTheObject)
{
    Derived d;
    UserInteractionManager uim;
    EXPECT_TRUE(uim.registerKeyboardCommand(UIMCommand("FitView", "Space", static_cast<Target*>(&d), &Target::fit)));
    EXPECT_TRUE(uim.registerKeyboardCommand(UIMCommand("WireFrame", "W", static_cast<Target*>(&d), &Target::toggle)));

    EXPECT_TRUE(uim.handleKeyPress(Qt::Key_Space, Qt::NoModifier));
    EXPECT_EQ(d.derivedFits, 1);  // the override ran
    EXPECT_EQ(d.fits, 0);
    EXPECT_TRUE(uim.handleKeyPress(Qt::Key_W, Qt::KeypadModifier));
    EXPECT_TRUE(uim.handleKeyPress(Qt::Key_W, Qt::NoModifier));
    EXPECT_FALSE(d.wire);
    // Other keys, or the key with a modifier, run nothing.
    EXPECT_FALSE(uim.handleKeyPress(Qt::Key_Q, Qt::NoModifier));
    EXPECT_FALSE(uim.handleKeyPress(Qt::Key_W, Qt::ControlModifier));
}

TEST(UserInteraction, RegistrationRefusesClashesAndInvalidCommands)
{
    Target t;
    UserInteractionManager uim;
    ASSERT_TRUE(uim.registerKeyboardCommand(UIMCommand("FitView", "Space", &t, &Target::fit)));
    EXPECT_FALSE(uim.registerKeyboardCommand(UIMCommand("FitView", "F", &t, &Target::fit)));    // name taken
    EXPECT_FALSE(uim.registerKeyboardCommand(UIMCommand("Other", Qt::Key_Space, &t, &Target::fit)));  // key taken
    EXPECT_FALSE(uim.registerKeyboardCommand(UIMCommand("", "G", &t, &Target::fit)));
    EXPECT_FALSE(uim.registerKeyboardCommand(UIMCommand("Bad", "NoSuchKey", &t, &Target::fit)));
    EXPECT_FALSE(uim.registerKeyboardCommand(UIMCommand("Null", "H", static_cast<Target*>(nullptr), &Target::fit)));
    EXPECT_EQ(uim.keyboardCommands().size(), 1u);
    EXPECT_TRUE(uim.unregisterKeyboardCommand("FitView"));
    EXPECT_FALSE(uim.handleKeyPress(Qt::Key_Space, Qt::NoModifier));
}

#pragma once
// A main window on a fresh program folder, with modal boxes that the test
// answers and records.

#include "Application.h"
#include "Dialogs.h"
#include "FileServices.h"
#include "TapeImageBuilder.h"
#include "TapeMain.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TFakeDialogs : public TDialogs {
  public:
    struct TOpenRequest {
        std::string InitialDir, Filter, DefaultExt;
    };
    std::vector<std::string> Messages;
    std::vector<std::string> Exceptions;
    std::vector<TOpenRequest> OpenRequests;
    std::deque<std::string> Answers; // the open dialog's answers; cancel when none is left

    void ShowMessage(const std::string &text) override { Messages.push_back(text); }
    bool Confirm(const std::string &, const std::string &) override { return false; }
    void ShowException(const std::string &message) override { Exceptions.push_back(message); }
    std::optional<std::string> OpenFile(const std::string &initialDir, const std::string &filter,
                                        const std::string &defaultExt) override
    {
        OpenRequests.push_back({initialDir, filter, defaultExt});
        if (Answers.empty())
            return std::nullopt;
        std::string answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

class TFormFixture {
  public:
    // args: the command-line arguments after the program's name.
    explicit TFormFixture(std::vector<std::string> args = {}) : Program(Dir.Path() + "/prog/")
    {
        std::filesystem::create_directory(Program);
        SetProgramFolder(Program);
        args.insert(args.begin(), Program + "kelvador");
        SetParams(args);
        FPrevious = SetDialogs(&Boxes);
    }
    ~TFormFixture()
    {
        Window.reset();
        SetDialogs(FPrevious);
        SetProgramFolder("");
        SetParams(std::vector<std::string>{});
        SetScreenCursor(TCursor::crDefault);
    }

    // Creates the window, which runs FormCreate.
    TMainForm &Create()
    {
        Window = std::make_unique<TMainForm>();
        return *Window;
    }
    TMainForm &Form() { return *Window; }

    // File > Open... as the user picks it, answering the dialog with path.
    void Open(const std::string &path)
    {
        Boxes.Answers.push_back(path);
        Window->MIOpen->Action()->trigger();
    }
    std::string Image(const std::string &name, const tapeimage::Builder &image) const
    {
        const std::string path = Dir.File(name);
        image.WriteTo(path);
        return path;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < Window->LBLog->Count(); ++i)
            lines.push_back(Window->LBLog->Line(i));
        return lines;
    }

    tapeimage::TempDir Dir;
    std::string Program; // the program folder, with its trailing '/'
    TFakeDialogs Boxes;
    std::unique_ptr<TMainForm> Window;

  private:
    TDialogs *FPrevious = nullptr;
};

// A small source of fixed lines.
class TTestLines : public TLineSource {
  public:
    std::vector<std::string> Items;
    int32_t Count() const override { return static_cast<int32_t>(Items.size()); }
    void LineText(int32_t i, std::string &out) const override { out = Items[static_cast<size_t>(i)]; }
};

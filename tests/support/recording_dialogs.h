// A Dialogs that shows nothing and records every box the handlers asked for.
#pragma once

#include <string>
#include <vector>

#include "app/model/services.h"

namespace velmorade::testing {

class RecordingDialogs : public app::Dialogs {
public:
    struct Box {
        std::string kind;  // "information" or "warning"
        std::string title;
        std::string message;
    };

    void information(const std::string& title, const std::string& message) override {
        boxes.push_back({"information", title, message});
    }
    void warning(const std::string& title, const std::string& message) override {
        boxes.push_back({"warning", title, message});
    }

    std::vector<Box> boxes;
};

}  // namespace velmorade::testing

#include "ui/Prompt_Dialog_Box.h"

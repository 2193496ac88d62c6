return { name = "Moonrise" }

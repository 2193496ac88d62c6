return { name = "Sunset" }
